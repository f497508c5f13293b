import QtQuick
import Korvalent

// The community page: announces a feature that is not there yet.
Rectangle {
    id: root

    objectName: "communityPage"
    color: AppTheme.pageBackground

    DashboardPageHeader {
        id: header
        anchors.top: parent.top
        title: qsTr("Community")
        searchHint: qsTr("Search for an asset")
        hideSearch: true
    }

    Column {
        id: block
        readonly property real freeSpace: Math.max(0, root.height - header.height - implicitHeight)
        anchors.left: parent.left
        anchors.right: parent.right
        y: header.height + freeSpace / 3
        spacing: 0

        Image {
            objectName: "communityPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 300
            height: 300
            sourceSize.width: 600
            sourceSize.height: 600
            source: "qrc:/assets/images/onboard3.png"
            Accessible.ignored: true
        }

        DefaultText {
            objectName: "communityHeading"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Coming Soon")
            style: AppStyles.heading05Bold
        }

        Item {
            width: 1
            height: 16 * Design.sy
        }

        DefaultText {
            objectName: "communityMessage"
            x: 16
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("You will be able to connect and interact with other korvalent users, enhancing your crypto experience.")
            style: AppStyles.paragraph02.copyWith(MyColors.neutralGrey700)
        }
    }
}
