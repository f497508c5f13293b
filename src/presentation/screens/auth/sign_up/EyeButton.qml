import QtQuick
import QtQuick.Templates as T
import Korvalent

// The eye at the end of a password field that shows or hides its text.
T.AbstractButton {
    id: root

    property url source
    // Whether the field's text is on show: the button then hides it.
    property bool textShown: false

    implicitWidth: 24
    implicitHeight: 24
    padding: 0
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: ControlRules.eyeButtonName(root.textShown, ControlRules.locale)

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: Image {
        source: root.source
        sourceSize.width: 48
        sourceSize.height: 48
        width: 24
        height: 24
        fillMode: Image.PreserveAspectFit
        opacity: root.hovered ? 0.8 : 1
    }

    background: FocusRing {
        target: root
        control: root
    }
}
