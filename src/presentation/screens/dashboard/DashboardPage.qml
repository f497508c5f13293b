import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The signed-in shell: the side menu (a column from the desktop size class up, a
// drawer below it) beside one page, made anew whenever another page is chosen.
Rectangle {
    id: root

    readonly property DashboardViewModel viewModel: state.viewModel

    objectName: "dashboardPage"
    color: AppTheme.pageBackground

    DashboardState {
        id: state
    }

    DashboardPageHost {
        id: pageHost
        viewModel: root.viewModel
        drawer: drawerLoader.item
        onPageRequested: (url, properties) => pageLoader.setSource(url, properties)
    }

    // Built once the shell is complete, then again only when another page is chosen.
    Component.onCompleted: pageHost.load()

    SideMenu {
        id: column
        objectName: "sideMenuColumn"
        visible: SideMenuRules.permanent
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: SideMenuRules.width
        viewModel: root.viewModel
    }

    Loader {
        id: pageLoader
        objectName: "dashboardPageLoader"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.left: SideMenuRules.permanent ? column.right : parent.left
        focus: true
        // Drawn dimmed beneath the open drawer, but no longer showing to a screen reader.
        ScreenReader.hidden: drawerLoader.item ? drawerLoader.item.visible : false
    }

    // Below the desktop size the menu opens as a drawer from the header's menu button.
    Loader {
        id: drawerLoader
        active: !SideMenuRules.permanent
        sourceComponent: Drawer {
            id: drawer
            objectName: "sideMenuDrawer"
            width: SideMenuRules.width
            height: root.height
            edge: ControlRules.rightToLeft ? Qt.RightEdge : Qt.LeftEdge
            modal: true
            padding: 0
            background: null

            // A dialog to a screen reader, named as the button that opens it.
            contentItem: FocusScope {
                Accessible.role: Accessible.Dialog
                Accessible.name: qsTr("Menu")

                SideMenu {
                    objectName: "sideMenuInDrawer"
                    anchors.fill: parent
                    focus: true
                    viewModel: root.viewModel
                    onEntryChosen: drawer.close()
                }
            }
        }
    }
}
