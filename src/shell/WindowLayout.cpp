/*
 * Turns a project's window list into one compact JSON string in the settings and back. Store
 * leaves out unset fields and Read supplies their defaults, so the two must change together. Both
 * reach the entry through KeyOf within the same group.
 */
#include "shell/WindowLayout.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QUrl>

namespace {

constexpr const char* kGroup = "ProjectWindows";

// A settings key may not hold "/" (it would open groups): the path goes in percent-encoded.
QString KeyOf(const QString& strProjectPath) {
    // The encoded text is plain ASCII, so Latin-1 loses nothing: "/a b.tvp" becomes
    // "%2Fa%20b.tvp".
    return QString::fromLatin1(
        QUrl::toPercentEncoding(QFileInfo(strProjectPath).absoluteFilePath()));
}

} // namespace

namespace WindowLayout {

void Store(const QString& strProjectPath, const std::vector<Window>& windows) {
    QJsonArray list;
    for (const Window& w : windows) {
        QJsonObject o;
        o["kind"] = w.nKindId;
        // Without these fields Read yields -1, -1 and an empty name.
        if (w.nItemKind >= 0) {
            o["itemKind"] = w.nItemKind;
            o["itemIndex"] = w.nItemIndex;
            o["itemName"] = w.strItemName;
        }
        o["place"] = QJsonArray{w.place.x(), w.place.y(), w.place.width(), w.place.height()};
        if (w.bMaximized) o["maximized"] = true;
        if (w.bMinimized) o["minimized"] = true;
        if (!w.state.isEmpty()) o["view"] = QJsonObject::fromVariantMap(w.state);
        list.append(o);
    }
    QSettings settings("ZOLK", "Tarvelo");
    settings.beginGroup(kGroup);
    // Replaces the project's earlier list as a whole; an empty list is kept as "[]".
    settings.setValue(KeyOf(strProjectPath),
                      QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
}

std::vector<Window> Read(const QString& strProjectPath) {
    QSettings settings("ZOLK", "Tarvelo");
    settings.beginGroup(kGroup);
    const QJsonDocument json =
        QJsonDocument::fromJson(settings.value(KeyOf(strProjectPath)).toString().toUtf8());
    std::vector<Window> windows;
    // A missing or unreadable value gives a null document, whose array is empty, so the loop does
    // not run.
    for (const QJsonValue& value : json.array()) {
        const QJsonObject o = value.toObject();
        const QJsonArray place = o["place"].toArray();
        // Skips only this entry when its kind is no number or its place does not have exactly four
        // values.
        if (!o["kind"].isDouble() || place.size() != 4) continue;
        Window w;
        w.nKindId = o["kind"].toInt();
        w.nItemKind = o["itemKind"].toInt(-1);
        w.nItemIndex = o["itemIndex"].toInt(-1);
        w.strItemName = o["itemName"].toString();
        w.place = QRect(place[0].toInt(), place[1].toInt(), place[2].toInt(), place[3].toInt());
        w.bMaximized = o["maximized"].toBool();
        w.bMinimized = o["minimized"].toBool();
        w.state = o["view"].toObject().toVariantMap();
        windows.push_back(std::move(w));
    }
    return windows;
}

} // namespace WindowLayout
