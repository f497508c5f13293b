import QtQuick
import Korvalent

// The header every dashboard page begins with, wired to the shell: the menu
// button opens the side-menu drawer, the avatar the personal information.
MainHeaderBar {
    id: root

    readonly property DashboardViewModel dashboardViewModel: state.viewModel

    width: parent ? parent.width : implicitWidth

    DashboardState {
        id: state
    }

    onMenuRequested: root.dashboardViewModel.requestDrawer()
    onAvatarClicked: DashboardDialogs.open(DashboardDialogs.PersonalInformation)
}
