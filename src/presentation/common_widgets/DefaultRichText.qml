import QtQuick
import Korvalent

// One paragraph of a base text and up to five tappable segments, each in its
// own style. The first tap signal serves segments one, two, four and five, the
// second serves segment three. Every text is escaped before it is laid out.
Item {
    id: root

    property string text
    property textStyle baseStyle: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
    property var text1
    property var text2
    property var text3
    property var text4
    property var text5
    property var style1
    property var style2
    property var style3
    property var style4
    property var style5
    property int horizontalAlignment: Text.AlignLeft
    property int textDirection: Qt.LayoutDirectionAuto
    // The segments (1 to 5) whose links are keyboard stops of their own: Tab
    // reaches each, Enter or Space opens it as a tap does.
    property var keyStops: []

    signal firstTapped()
    signal secondTapped()

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    RichTextLinks {
        id: links
        onFirstTapped: root.firstTapped()
        onSecondTapped: root.secondTapped()
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: TextHelper.richTextPlain(root.text, [root.text1, root.text2, root.text3, root.text4, root.text5])

    Text {
        id: label
        objectName: "richTextLabel"
        width: root.width
        LayoutMirroring.enabled: root.textDirection === Qt.RightToLeft
                                 || (root.textDirection !== Qt.LeftToRight && ControlRules.rightToLeft)
        textFormat: Text.RichText
        wrapMode: Text.WordWrap
        horizontalAlignment: root.horizontalAlignment
        text: TextHelper.richTextHtml(root.text, root.baseStyle,
                                      [root.text1, root.text2, root.text3, root.text4, root.text5],
                                      [root.style1, root.style2, root.style3, root.style4, root.style5],
                                      AppTheme.textColor)
        onLinkActivated: link => links.activate(link)

        HoverHandler {
            cursorShape: label.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }

    // Each stop lies over its link's letters and takes no pointer: a tap goes on to
    // the text, which opens the link itself.
    Repeater {
        model: root.keyStops

        delegate: Item {
            id: stop
            required property int modelData
            readonly property string link: "segment" + stop.modelData

            objectName: root.objectName + "Link" + stop.modelData
            x: area.box.x
            y: area.box.y
            width: area.box.width
            height: area.box.height
            activeFocusOnTab: area.box.width > 0
            Accessible.role: Accessible.Link
            Accessible.name: [root.text1, root.text2, root.text3, root.text4, root.text5][stop.modelData - 1] || ""
            Accessible.onPressAction: links.activate(stop.link)

            Keys.onSpacePressed: event => {
                if (!event.isAutoRepeat)
                    links.activate(stop.link)
            }
            Keys.onReturnPressed: links.activate(stop.link)
            Keys.onEnterPressed: links.activate(stop.link)

            LinkArea {
                id: area
                textItem: label
                link: stop.link
            }

            FocusRing {
                control: stop
                cornerRadius: 4
            }
        }
    }
}
