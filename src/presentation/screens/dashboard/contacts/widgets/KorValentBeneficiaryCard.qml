import QtQuick
import Korvalent

// The row content of a beneficiary who uses the app: avatar, name with the logo
// icon, and the user name with its suffix.
Row {
    id: root

    property string name
    property string initials
    property string image
    property bool isInternal
    property string secondLine

    spacing: 12

    ContactAvatar {
        id: avatar
        anchors.verticalCenter: parent.verticalCenter
        initials: root.initials
        image: root.image
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        // Not the width left of x: mirrored, x follows the width and the two never settle.
        width: root.width - avatar.width - root.spacing
        spacing: 3

        Row {
            width: parent.width
            spacing: 8 * Design.sx

            DefaultText {
                objectName: "beneficiaryName"
                width: Math.min(implicitWidth, parent.width - (logo.visible ? logo.width + parent.spacing : 0))
                text: root.name
                style: AppStyles.paragraph02SemiBold
                capitalizeFirst: false
                wrapMode: Text.NoWrap
                maximumLineCount: 1
                elide: Text.ElideRight
            }

            Image {
                id: logo
                anchors.verticalCenter: parent.verticalCenter
                visible: root.isInternal
                source: "qrc:/assets/images/logo-icon.png"
                width: 14
                height: 18
                sourceSize.width: 28
                sourceSize.height: 36
                fillMode: Image.PreserveAspectFit
            }
        }

        DefaultText {
            objectName: "beneficiarySecondLine"
            width: parent.width
            text: root.secondLine
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey500)
            capitalizeFirst: false
            verbatim: true
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
    }
}
