import QtQuick
import Korvalent

// A beneficiary's avatar: its bundled picture, or its initials on a violet circle.
Item {
    id: root

    property string initials
    property string image
    property real radius: 25
    property textStyle style: AppStyles.paragraph02SemiBold

    implicitWidth: root.image.length > 0 ? 48 : 2 * root.radius
    implicitHeight: implicitWidth

    Rectangle {
        anchors.fill: parent
        visible: root.image.length === 0
        radius: width / 2
        color: MyColors.alternativeViolet500

        DefaultText {
            objectName: "avatarInitials"
            anchors.centerIn: parent
            text: root.initials
            style: root.style.copyWith("white")
            capitalizeFirst: false
            wrapMode: Text.NoWrap
        }
    }

    Image {
        anchors.fill: parent
        visible: root.image.length > 0
        source: root.image
        sourceSize.width: 96
        sourceSize.height: 96
        fillMode: Image.PreserveAspectFit
    }
}
