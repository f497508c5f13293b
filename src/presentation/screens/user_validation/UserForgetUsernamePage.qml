import QtQuick
import Korvalent

// Creates the user name of an account that has none.
FramedPage {
    id: root

    readonly property var viewModel: state.viewModel

    objectName: "userForgetUsernamePage"
    cardHeight: FramedPageLayout.cardHeight

    UserForgetUsernameState {
        id: state
    }

    UsernameClaimForm {
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        claim: state.viewModel
        focusOnOpen: true
    }
}
