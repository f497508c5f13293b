import QtQuick
import Korvalent

// A small grey tag: a token's network or standard.
Rectangle {
    id: root

    property string text
    // The widest the tag may grow; a longer network name is cut with an ellipsis.
    property real maximumWidth: Infinity

    width: Math.min(label.implicitWidth, Math.max(0, root.maximumWidth - 12)) + 12
    height: label.contentHeight + 4
    radius: 4
    color: MyColors.neutralGrey100

    DefaultText {
        id: label
        anchors.centerIn: parent
        width: parent.width - 12
        elide: Text.ElideRight
        text: root.text
        style: AppStyles.footer.copyWith(MyColors.neutralGrey700)
        capitalizeFirst: false
        wrapMode: Text.NoWrap
    }
}
