import QtQuick
import Korvalent

// One line of the summary's detail box: the label at the start, the value at the end.
Item {
    id: root

    property string label
    property string value
    property string secondLine

    implicitHeight: Math.max(labelText.height, values.height)
    Accessible.role: Accessible.StaticText
    Accessible.name: root.label + " " + root.value

    DefaultText {
        id: labelText
        anchors.left: parent.left
        width: parent.width * 0.4
        text: root.label
        style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
    }

    Column {
        id: values
        anchors.right: parent.right
        width: parent.width * 0.6

        DefaultText {
            objectName: root.objectName + "Value"
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: root.value
            style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey900)
            capitalizeFirst: false
            wrapMode: Text.WrapAnywhere
        }

        DefaultText {
            visible: root.secondLine.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: root.secondLine
            style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey500)
            capitalizeFirst: false
        }
    }
}
