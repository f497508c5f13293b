import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The card of the settings' list dialogs: a title, a search field, the rows
// (the card's children) and "Cancel". The search field takes the focus when the
// card opens.
Item {
    id: root

    property string title
    property real cardWidth: 544
    property alias searchText: search.text
    property string searchObjectName: "dialogSearchField"
    default property alias rows: rowsColumn.data

    signal searchEdited(string text)
    signal cancelled()

    implicitWidth: cardWidth
    implicitHeight: layout.implicitHeight + 48
    Accessible.role: Accessible.Dialog
    Accessible.name: titleText.shownText

    Component.onCompleted: search.inputItem.forceActiveFocus()

    BoxShadow {
        anchors.centerIn: card
        width: implicitWidth
        height: implicitHeight
        boxWidth: card.width
        boxHeight: card.height
        cornerRadius: card.radius
        blurRadius: 24
        offsetY: 8
        color: Qt.rgba(0, 0, 0, 0x19 / 255)
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 16
        color: "white"
    }

    Column {
        id: layout
        x: 24
        y: 24
        width: root.width - 48
        spacing: 16
        LayoutMirroring.enabled: ControlRules.rightToLeft
        LayoutMirroring.childrenInherit: true

        DefaultText {
            id: titleText
            objectName: "dialogTitle"
            width: parent.width
            text: root.title
            style: AppStyles.heading05Bold.copyWith(Qt.rgba(0, 0, 0, 1))
        }

        PrimaryInputField {
            id: search
            objectName: root.searchObjectName
            width: parent.width
            hintText: qsTr("Search")
            inputMethodHints: Qt.ImhNoPredictiveText
            prefixIcon: Component {
                Image {
                    width: 20
                    height: 20
                    sourceSize.width: 40
                    sourceSize.height: 40
                    source: "qrc:/assets/images/search_icon.svg"
                }
            }
            onEdited: typed => root.searchEdited(typed)
        }

        // The rows scroll between the search field and "Cancel" where the window is
        // lower than the card (taller scripts at the smallest window): the card stays
        // within the window and "Cancel" in reach.
        Flickable {
            id: rowsView
            objectName: "dialogRowsView"
            readonly property real room: Design.windowHeight - 2 * DialogFrame.edgeGap - 48 - titleText.height
                                         - search.height - cancelButton.height - 3 * layout.spacing
            width: parent.width
            height: Math.max(0, Math.min(rowsColumn.implicitHeight, room))
            contentWidth: width
            contentHeight: rowsColumn.implicitHeight
            interactive: contentHeight > height
            clip: interactive
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                visible: rowsView.interactive
                policy: ScrollBar.AlwaysOn
            }

            Column {
                id: rowsColumn
                objectName: "dialogRows"
                width: rowsView.width
            }
        }

        SecondaryButton {
            id: cancelButton
            objectName: "dialogCancelButton"
            width: parent.width
            buttonWidth: parent.width
            size: ButtonSize.Large
            text: qsTr("Cancel")
            onClicked: root.cancelled()
        }
    }
}
