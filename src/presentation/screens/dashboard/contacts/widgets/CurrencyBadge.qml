import QtQuick
import Korvalent

// A currency icon from the backend's address, through the shared image loader;
// nothing shows while it is missing, refused, loading or broken.
NetworkImage {
    id: root

    property real size: 18

    width: size
    height: size
    visible: root.ready
}
