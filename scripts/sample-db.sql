-- A small database to try the program with: related tables with keys, every column type the drivers map,
-- NULLs and non-ASCII text.
PRAGMA foreign_keys = ON;

CREATE TABLE customers (
    id          INTEGER PRIMARY KEY,
    name        VARCHAR(60) NOT NULL,
    city        VARCHAR(40),
    country     CHAR(2),
    vip         BOOLEAN,
    born        DATE,
    notes       TEXT
);

CREATE TABLE products (
    id          INTEGER PRIMARY KEY,
    code        CHAR(8) NOT NULL UNIQUE,
    title       VARCHAR(80) NOT NULL,
    price       NUMERIC(10,2),
    list_price  MONEY,
    weight_kg   REAL,
    stock       SMALLINT,
    barcode     BIGINT,
    picture     BLOB
);

CREATE TABLE orders (
    id          INTEGER PRIMARY KEY,
    customer_id INTEGER NOT NULL REFERENCES customers(id),
    ordered_at  DATETIME NOT NULL,
    ship_time   TIME,
    discount    DOUBLE,
    paid        BOOLEAN
);

CREATE TABLE order_items (
    order_id    INTEGER NOT NULL REFERENCES orders(id),
    product_id  INTEGER NOT NULL REFERENCES products(id),
    quantity    INTEGER NOT NULL,
    unit_price  NUMERIC(10,2) NOT NULL,
    PRIMARY KEY (order_id, product_id)
);

CREATE VIEW order_totals AS
    SELECT o.id AS order_id, c.name AS customer, sum(i.quantity * i.unit_price) AS total
    FROM orders o
    JOIN customers c ON c.id = o.customer_id
    JOIN order_items i ON i.order_id = o.id
    GROUP BY o.id, c.name;

INSERT INTO customers VALUES
    (1, 'Ana Conceição', 'São Paulo', 'BR', 1, '1984-03-17', 'Prefers e-mail; "quoted" text, commas, and a tab:	end'),
    (2, 'Jürgen Groß', 'München', 'DE', 0, '1971-11-02', NULL),
    (3, 'Łucja Wąsowska', 'Kraków', 'PL', NULL, NULL, 'Line one
line two'),
    (4, 'Дмитрий Смирнов', 'Москва', 'RU', 1, '1990-07-30', 'Кириллица'),
    (5, '田中 花子', '東京', 'JP', 0, '1899-12-30', '日本語のメモ'),
    (6, 'O''Brien & Sons <Ltd>', NULL, NULL, NULL, NULL, 'Back\slash {braces} |bar|');

INSERT INTO products VALUES
    (1, 'KB-0001', 'Keyboard, mechanical', 89.90, 99.9900, 1.25, 40, 4006381333931, X'424D3A0000000000000036000000280000000100000001000000010018000000000004000000130B0000130B00000000000000000000FF000000'),
    (2, 'MS-0002', 'Mouse — wireless', 24.50, 29.5000, 0.09, 0, 9223372036854775807, NULL),
    (3, 'CB-0003', 'Cable ½ m', 3.05, 3.0500, NULL, -32768, -9223372036854775808, X''),
    (4, 'MN-0004', 'Monitor 27"', 249.00, 279.0000, 6.4, 32767, NULL, NULL);

INSERT INTO orders VALUES
    (1, 1, '2024-02-29 13:45:10', '08:30:00', 0.0, 1),
    (2, 2, '2023-12-31 23:59:59.999', '17:05:30', 0.15, 0),
    (3, 4, '1999-01-01 00:00:00', NULL, NULL, NULL),
    (4, 5, '2025-06-15 09:00:00', '00:00:00', 1e-10, 1);

INSERT INTO order_items VALUES
    (1, 1, 1, 89.90),
    (1, 2, 2, 24.50),
    (2, 3, 10, 3.05),
    (3, 4, 1, 249.00),
    (4, 1, 3, 85.00),
    (4, 3, 5, 2.99);
