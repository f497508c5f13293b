import QtQuick
import Korvalent

// A small grey tag: a token's network or standard.
Rectangle {
    id: root

    property string text

    width: label.contentWidth + 12
    height: label.contentHeight + 4
    radius: 4
    color: MyColors.neutralGrey100

    DefaultText {
        id: label
        anchors.centerIn: parent
        text: root.text
        style: AppStyles.footer.copyWith(MyColors.neutralGrey700)
        capitalizeFirst: false
        wrapMode: Text.NoWrap
    }
}
