// Asks a DB2-family engine reached by JDBC, in memory, about SQL texts. Usage:
//   java -cp <engine jars> Judge.java ENGINE MODE FIXTURE < texts
// ENGINE is "hsqldb" (in its DB2 syntax mode) or "derby"; FIXTURE is a file of statements, each ended by NUL, run
// first; the texts on standard input are UTF-8, each ended by NUL. One line per text, in their order:
//   MODE "prepare": "ok" when the engine prepares the text, else "error ", the SQL state and the engine's message;
//   MODE "rows": "rows " and the rows the text gives (values ended by US, rows by RS, NULL as \N), or the error.
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.sql.Connection;
import java.sql.DriverManager;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.sql.Statement;
import java.util.ArrayList;
import java.util.List;

public class Judge {
    private static List<String> split(byte[] bytes) {
        List<String> texts = new ArrayList<>();
        int start = 0;
        for (int i = 0; i < bytes.length; ++i) {
            if (bytes[i] == 0) {
                texts.add(new String(bytes, start, i - start, StandardCharsets.UTF_8));
                start = i + 1;
            }
        }
        return texts;
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        in.transferTo(out);
        return out.toByteArray();
    }

    private static Connection connect(String engine) throws SQLException {
        switch (engine) {
        case "hsqldb":
            return DriverManager.getConnection("jdbc:hsqldb:mem:judge;sql.syntax_db2=true", "SA", "");
        case "derby":
            // Derby would write its log beside the caller.
            System.setProperty("derby.stream.error.file", "/dev/null");
            return DriverManager.getConnection("jdbc:derby:memory:judge;create=true");
        default:
            throw new IllegalArgumentException("unknown engine " + engine);
        }
    }

    // One line, whatever the message holds.
    private static String oneLine(String text) {
        return text == null ? "" : text.replace('\n', ' ').replace('\r', ' ');
    }

    private static String rows(Connection connection, String text) throws SQLException {
        StringBuilder line = new StringBuilder("rows ");
        try (Statement statement = connection.createStatement(); ResultSet rows = statement.executeQuery(text)) {
            int columns = rows.getMetaData().getColumnCount();
            while (rows.next()) {
                for (int i = 1; i <= columns; ++i) {
                    String value = rows.getString(i);
                    line.append(value == null ? "\\N" : oneLine(value)).append('\u001f');
                }
                line.append('\u001e');
            }
        }
        return line.toString();
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 3 || !(args[1].equals("prepare") || args[1].equals("rows"))) {
            System.err.println("usage: Judge ENGINE prepare|rows FIXTURE < texts");
            System.exit(2);
        }
        List<String> texts = split(readAll(System.in));
        PrintStream out = new PrintStream(System.out, false, StandardCharsets.UTF_8);
        try (Connection connection = connect(args[0])) {
            try (Statement statement = connection.createStatement()) {
                for (String fixture : split(Files.readAllBytes(Path.of(args[2])))) statement.execute(fixture);
            }
            for (String text : texts) {
                try {
                    if (args[1].equals("rows")) {
                        out.println(rows(connection, text));
                    } else {
                        try (PreparedStatement prepared = connection.prepareStatement(text)) {
                            out.println("ok");
                        }
                    }
                } catch (SQLException error) {
                    out.println("error " + error.getSQLState() + " " + oneLine(error.getMessage()));
                }
            }
        }
        out.flush();
    }
}
