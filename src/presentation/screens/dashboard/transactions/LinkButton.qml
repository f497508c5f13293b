import QtQuick
import QtQuick.Templates as T
import Korvalent

// A centred violet text link.
T.AbstractButton {
    id: root

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Link
    Accessible.name: root.text

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: DefaultText {
        id: label
        text: root.text
        style: AppStyles.paragraph03SemiBold
        wrapMode: Text.NoWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    FocusRing {
        target: root
        control: root
    }
}
