import QtQuick
import Korvalent

// A run of text in one style. Shown as plain text: markup in the text is shown
// as typed. Alignment is relative to the reading direction (start by default).
Item {
    id: root

    property string text
    property textStyle style: AppStyles.paragraph03
    property int horizontalAlignment: Text.AlignLeft
    property int verticalAlignment: Text.AlignTop
    property int elide: Text.ElideNone
    // 0: no line limit.
    property int maximumLineCount: 0
    property int wrapMode: Text.WordWrap
    property bool capitalizeFirst: true
    // Qt.LeftToRight or Qt.RightToLeft; anything else follows the language.
    property int textDirection: Qt.LayoutDirectionAuto
    // Content shown whole (a description, an article's title) is cut only far
    // beyond any real one; messages are cut at the message length.
    property bool wholeContent: false
    // For addresses and transaction ids: every character drawn as held.
    property bool verbatim: false
    // For figures: drawn smaller, down to the smallest text of the screens, where
    // the width is short of them; cut only past that.
    property bool shrinkToFit: false
    // The height of each line as a share of the font's line.
    property real lineHeight: 1

    readonly property color color: root.style.hasColor ? root.style.color : AppTheme.textColor
    readonly property string shownText: label.text
    readonly property font shownFont: label.font
    readonly property real contentWidth: label.contentWidth
    readonly property real contentHeight: label.contentHeight
    readonly property int lineCount: label.lineCount
    readonly property bool truncated: label.truncated

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    // Lines in different scripts (an Arabic label beside a Latin figure) line up
    // on their baselines, not on their boxes, whose fonts differ in height.
    baselineOffset: label.baselineOffset

    // The direction displayText gives the paragraph.
    readonly property int shownDirection: TextHelper.paragraphDirection(root.text, root.textDirection,
                                                                        ControlRules.rightToLeft)

    Accessible.role: Accessible.StaticText
    // What is drawn, read as it is drawn: not the invisible mark that sets the
    // paragraph's direction.
    Accessible.name: TextHelper.spokenText(label.text, root.shownDirection)

    Text {
        id: label
        width: root.width
        height: root.height
        LayoutMirroring.enabled: root.textDirection === Qt.RightToLeft
                                 || (root.textDirection !== Qt.LeftToRight && ControlRules.rightToLeft)
        text: TextHelper.displayText(root.text, root.capitalizeFirst, root.shownDirection, root.wholeContent,
                                     root.verbatim)
        textFormat: Text.PlainText
        font: root.verbatim ? TextHelper.verbatimFont(root.style.font) : root.style.font
        color: root.color
        horizontalAlignment: root.horizontalAlignment
        verticalAlignment: root.verticalAlignment
        elide: root.elide
        wrapMode: root.wrapMode
        maximumLineCount: root.maximumLineCount > 0 ? root.maximumLineCount : 2147483647
        fontSizeMode: root.shrinkToFit ? Text.HorizontalFit : Text.FixedSize
        lineHeightMode: Text.ProportionalHeight
        lineHeight: root.lineHeight
        minimumPixelSize: 10
        minimumPointSize: 8
    }
}
