/*
 * Builds the window's spare components; ZQuery1 is given the address of the caller's connection,
 * which must therefore be constructed first.
 */
#include "app/MDIFormComponents.h"

#include "app/session/ConnectionTypes.h"

namespace velmar {

TMDIFormComponents::TMDIFormComponents(TZConnection& connection)
    : acUniversalSyntaxProvider1(MakeUniversalSyntax()), acUniversalSyntaxProvider3(MakeUniversalSyntax()),
      ZQuery1(&connection) {
    acSQL89SyntaxProvider1.SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
}

} // namespace velmar
