import QtQuick
import Korvalent

// The boxed six-cell entry of the e-mail code.
PinCodeField {
    id: root

    property bool error: false
    property bool hideText: false

    objectName: "pinFields"
    cellWidth: 72
    cellHeight: 65
    cellRadius: 16
    cellSpacing: 5
    filledBorderColor: root.error ? MyColors.errorRed300 : MyColors.neutralGrey400
    nextBorderColor: MyColors.neutralGrey700
    emptyBorderColor: MyColors.neutralGrey400
    filledFillColor: "white"
    nextFillColor: "transparent"
    emptyFillColor: "transparent"
    textStyle: AppStyles.heading06Bold.copyWith(root.error ? MyColors.errorRed600 : MyColors.neutralGrey900)
    showCursor: false
    hidingDelegate: root.hideText ? dot : null

    Component {
        id: dot
        Rectangle {
            width: 12
            height: 12
            radius: 6
            color: root.error ? MyColors.errorRed600 : MyColors.neutralGrey900
        }
    }
}
