import QtQuick
import Korvalent

// One line of the summary's detail box: the label at the start, the value at the end.
// A Tab stop, so that a keyboard user can bring a row the window cuts into view.
Item {
    id: root

    property string label
    // Not "value": the accessibility bridge takes an item with a value property for
    // a control with a value (a slider's), which a line of text is not.
    property string valueText
    property string secondLine
    // An address or a user name: drawn character for character as held.
    property bool verbatim: false

    // Label and value stand on one baseline, whatever heights their scripts' fonts give their lines.
    implicitHeight: Math.max(labelText.y + labelText.height, values.y + values.height)
    Accessible.role: Accessible.StaticText
    Accessible.name: root.label + " " + root.valueText
    activeFocusOnTab: true

    DefaultText {
        id: labelText
        anchors.left: parent.left
        y: Math.max(0, valueLabel.baselineOffset - labelText.baselineOffset)
        width: parent.width * 0.4
        text: root.label
        style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
    }

    Column {
        id: values
        anchors.right: parent.right
        y: Math.max(0, labelText.baselineOffset - valueLabel.baselineOffset)
        width: parent.width * 0.6

        DefaultText {
            id: valueLabel
            objectName: root.objectName + "Value"
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: root.valueText
            style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey900)
            capitalizeFirst: false
            verbatim: root.verbatim
            wrapMode: Text.WrapAnywhere
        }

        DefaultText {
            objectName: root.objectName + "SecondLine"
            visible: root.secondLine.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: root.secondLine
            style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey500)
            capitalizeFirst: false
        }
    }

    FocusRing { target: root; control: root }
}
