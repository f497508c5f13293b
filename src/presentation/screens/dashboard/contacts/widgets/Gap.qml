import QtQuick

// Empty room in a column.
Item {
    property real size: 16

    width: 1
    height: size
}
