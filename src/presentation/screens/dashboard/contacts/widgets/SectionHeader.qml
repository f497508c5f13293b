import QtQuick
import Korvalent

// The grey bar with rounded top corners over a section of beneficiaries.
Rectangle {
    id: root

    property string title
    property bool showLogo: false

    height: 35
    radius: 12
    color: MyColors.neutralGrey200

    // Squares the lower corners.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.radius
        color: parent.color
    }

    Row {
        x: 12
        width: parent.width - 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        DefaultText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey700)
            wrapMode: Text.NoWrap
        }

        Image {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.showLogo
            source: "qrc:/assets/images/logo-icon.png"
            width: 14
            height: 18
            sourceSize.width: 28
            sourceSize.height: 36
            fillMode: Image.PreserveAspectFit
        }
    }
}
