/*
 * Turns a screen width into starting control sizes through two overlapping tests.
 */
#include "app/MDIFormLayout.h"

namespace velmar {

TMDIFormLayout TMDIFormLayout::ForScreenWidth(int screenWidth) {
    TMDIFormLayout layout;
    if (screenWidth >= 800) {
        layout.Grid = ControlSize{1000, 500};
        layout.QueryBuilder = ControlSize{990, 500};
    }
    // At 1024 only Grid and QueryBuilder hold sizes; at 800 both blocks run and Grid ends as 740
    // by 320.
    if (screenWidth <= 800) {
        layout.QueryBuilder = ControlSize{740, 350};
        layout.EditSQL = ControlSize{740, 350};
        layout.PanelGrid = ControlSize{740, 350};
        layout.Grid = ControlSize{740, 320};
        layout.DBGrid1 = ControlSize{740, 320};
        layout.DBGrid1FirstColumnWidth = 680;
    }
    return layout;
}

} // namespace velmar
