import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Korvalent

// The date filter: a period, or a range picked in the month view; applied when closed.
FilterDialogCard {
    id: root

    objectName: "dateRangeDialog"
    title: qsTr("Date Range:")
    announcement: picker.announcement
    onClosing: history.viewModel.closeDateDialog()

    TransactionState {
        id: history
    }

    GridLayout {
        Layout.fillWidth: true
        columns: 3
        columnSpacing: 12
        rowSpacing: 12
        Repeater {
            model: history.viewModel.datePeriodTexts
            OptionBox {
                required property int index
                required property string modelData
                objectName: "periodOption" + index
                Layout.fillWidth: true
                text: modelData
                focus: index === 0
                chosen: history.viewModel.pendingPeriodIndex === index
                onClicked: history.viewModel.transactionDatePeriodFilter(index)
            }
        }
    }

    DateRangePicker {
        id: picker
        rightToLeft: ControlRules.rightToLeft
        onRangePicked: (start, end) => history.viewModel.setPendingRange(start, end)
    }

    RowLayout {
        Layout.fillWidth: true
        LayoutMirroring.enabled: ControlRules.rightToLeft
        IconButton {
            objectName: "previousMonth"
            enabled: picker.canGoBack
            opacity: enabled ? 1 : 0.3
            // The market's arrow, pointing back: to the left, or to the right where
            // the row is mirrored.
            iconSource: "qrc:/assets/images/back_arrow.png"
            rotation: ControlRules.rightToLeft ? 180 : 0
            iconSize: 18
            Accessible.name: qsTr("Previous month")
            onClicked: picker.previousMonth()
        }
        DefaultText {
            objectName: "monthTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: picker.title
            style: AppStyles.paragraph02SemiBold
        }
        IconButton {
            objectName: "nextMonth"
            enabled: picker.canGoForward
            opacity: enabled ? 1 : 0.3
            iconSource: "qrc:/assets/images/back_arrow.png"
            rotation: ControlRules.rightToLeft ? 0 : 180
            iconSize: 18
            Accessible.name: qsTr("Next month")
            onClicked: picker.nextMonth()
        }
    }

    DayOfWeekRow {
        Layout.fillWidth: true
        locale: Qt.locale("en_US")
        LayoutMirroring.enabled: ControlRules.rightToLeft
        delegate: DefaultText {
            required property string shortName
            text: shortName
            horizontalAlignment: Text.AlignHCenter
            style: AppStyles.paragraph04
        }
    }

    // A table of the month's days to a screen reader, held by a plain item: Qt Quick
    // Controls 6.4 puts a control's own role (none, for a month grid) back over the
    // one given here whenever a screen reader starts.
    Item {
        Layout.fillWidth: true
        implicitHeight: grid.implicitHeight
        Accessible.role: Accessible.Table
        Accessible.name: picker.title

        MonthGrid {
            id: grid
            objectName: "monthGrid"
            anchors.fill: parent
            month: picker.month - 1
            year: picker.year
            locale: Qt.locale("en_US")
            LayoutMirroring.enabled: ControlRules.rightToLeft
            // Its days are the table's cells; the one that holds the keyboard is the
            // grid's one Tab stop.
            Accessible.ignored: true
            Keys.onPressed: event => event.accepted = picker.handleKey(event.key, event.modifiers)
            // The grid takes the pointer itself: a handler in a cell would leave it grabbed.
            onClicked: date => picker.pickDay(date.getFullYear(), date.getMonth() + 1, date.getDate())
            delegate: Item {
                id: cell
                required property var model
                readonly property int state: picker.revision >= 0
                                             ? picker.stateOfDay(cell.model.year, cell.model.month + 1, cell.model.day) : 0
                readonly property bool shown: cell.model.month === grid.month
                readonly property bool keyboardDay: picker.revision >= 0 && cell.shown
                                                    && picker.isFocusedDay(cell.model.year, cell.model.month + 1,
                                                                           cell.model.day)
                implicitWidth: 40
                implicitHeight: 36
                objectName: shown ? "day-" + cell.model.day : ""
                // A day that cannot be picked says so, to a screen reader as to the eye.
                enabled: cell.state !== DateRangePicker.Disabled
                focus: cell.keyboardDay
                activeFocusOnTab: cell.keyboardDay
                // Its ring stands over the neighbouring days' bands.
                z: cell.activeFocus ? 1 : 0
                Accessible.role: Accessible.Cell
                Accessible.name: picker.nameOfDay(cell.model.year, cell.model.month + 1, cell.model.day)
                Accessible.selectable: cell.enabled
                Accessible.selected: picker.revision >= 0
                                     && picker.selectedDay(cell.model.year, cell.model.month + 1, cell.model.day)
                Accessible.focusable: cell.enabled
                Accessible.ignored: !shown

                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 2
                    anchors.bottomMargin: 2
                    visible: cell.shown && (cell.state === DateRangePicker.InRange
                                            || cell.state === DateRangePicker.RangeStart
                                            || cell.state === DateRangePicker.RangeEnd)
                    color: MyColors.alternativeViolet50
                }
                Rectangle {
                    id: disc
                    anchors.centerIn: parent
                    width: 32
                    height: 32
                    radius: 16
                    visible: cell.shown && (cell.state === DateRangePicker.RangeStart
                                            || cell.state === DateRangePicker.RangeEnd
                                            || cell.state === DateRangePicker.Single)
                    color: MyColors.alternativeViolet500
                }
                FocusRing {
                    target: disc
                    cornerRadius: disc.radius
                    control: cell
                }
                DefaultText {
                    objectName: cell.shown ? "dayNumber-" + cell.model.day : ""
                    anchors.centerIn: parent
                    visible: cell.shown
                    text: cell.model.day
                    style: AppStyles.paragraph03.copyWith(picker.dayTextColor(cell.state))
                    // The cell's name says the whole date.
                    Accessible.ignored: true
                }
            }
        }
    }
}
