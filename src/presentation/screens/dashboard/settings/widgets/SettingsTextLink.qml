import QtQuick
import QtQuick.Templates as T
import Korvalent

// A text that acts as a link on the settings page.
T.AbstractButton {
    id: root

    property color textColor: MyColors.neutralGrey900

    implicitWidth: label.implicitWidth + 8
    implicitHeight: Math.max(32, label.implicitHeight + 8)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Link
    Accessible.name: label.shownText

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Item {
        FocusRing {
            target: parent
            cornerRadius: 6
            control: root
        }
    }

    contentItem: Item {
        DefaultText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            x: 4
            text: root.text
            style: AppStyles.paragraph02SemiBold.copyWith(root.textColor)
            wrapMode: Text.NoWrap
        }
    }
}
