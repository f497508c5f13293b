import QtQuick
import Korvalent

// The user-name check's mark: nothing, a green check or a red cancel.
Item {
    id: root

    // 0 none, 1 valid, 2 anything else.
    property int mark: 0

    objectName: "usernameMark"
    implicitWidth: mark === 0 ? 0 : 20 + 24 * Design.sx
    implicitHeight: 20
    Accessible.role: Accessible.Graphic
    Accessible.name: mark === 1 ? qsTr("Valid username") : mark === 2 ? qsTr("Invalid username") : ""

    Image {
        anchors.centerIn: parent
        visible: root.mark !== 0
        source: root.mark === 1 ? "qrc:/assets/images/valid-mark-icon.png" : "qrc:/assets/images/invalid-mark-icon.png"
        width: 20
        height: 20
        sourceSize.width: 40
        sourceSize.height: 40
    }
}
