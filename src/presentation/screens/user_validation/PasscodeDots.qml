import QtQuick
import Korvalent

// The six-circle passcode entry of the lock screen and the missing-passcode page:
// the digits are never drawn, a filled circle only shows that one is in.
PinCodeField {
    id: root

    property bool wrong: false

    circle: true
    cellWidth: 16
    cellHeight: 16
    cellSpacing: 8
    showCursor: false
    filledFillColor: root.wrong ? MyColors.errorRed500 : MyColors.alternativeViolet400
    filledBorderColor: root.wrong ? MyColors.errorRed500 : MyColors.alternativeViolet400
    emptyFillColor: "transparent"
    emptyBorderColor: MyColors.neutralGrey700
    nextFillColor: "transparent"
    nextBorderColor: AppTheme.outline
    errorBorderColor: MyColors.errorRed500
    hidingDelegate: Component {
        Item {}
    }
}
