#include "shell/RenderCommand.h"

#include "base/SettingsStore.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "document/ProjectSources.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "shell/OrvelApp.h"
#include "shell/ViewKinds.h"
#include "views/common/CommandIds.h"
#include "views/common/ViewBase.h"
#include "views/common/ViewPicture.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace {

constexpr int kExitOk = 0, kExitUsage = 1, kExitInput = 2;
constexpr int kMaxSide = 8192;        // pixels per side of a picture
constexpr int kMaxSettlePasses = 100; // a view that keeps posting is drawn as it is then

const char* const kUsage =
    "usage: tarvelo --render VIEW -o OUT.png [--item ID] [--mode MODE] [--size WxH]\n"
    "               [--project FILE.tvp] [--image FILE.bin]... [--rdt FILE.rdt] [--level N]";

int Usage(const QString& strProblem) {
    if (!strProblem.isEmpty()) std::fprintf(stderr, "tarvelo: %s\n", qPrintable(strProblem));
    std::fprintf(stderr, "%s\nviews: %s\n", kUsage, qPrintable(RenderKindNames().join(' ')));
    return kExitUsage;
}

int InputError(const QString& strText) {
    std::fprintf(stderr, "tarvelo: %s\n", qPrintable(strText));
    return kExitInput;
}

// The program's messages go to stderr; a question is answered No, so nothing a view
// might ask while it is drawn changes the project.
class CStderrPrompts : public CUserPrompts {
public:
    void ShowMessage(const std::string& strText) override {
        std::fprintf(stderr, "%s\n", strText.c_str());
    }
    bool AskOkCancel(const std::string&) override { return false; }
    bool AskYesNo(const std::string&) override { return false; }
};

// The user's settings as the document reads them; what the document writes during a
// picture stays in memory, so drawing one never changes the user's settings.
class CReadThroughSettings : public CSettingsStore {
public:
    explicit CReadThroughSettings(const CSettingsStore& base) : m_base(base) {}
    std::optional<int32_t> GetNumber(const std::string& n) const override {
        return m_written.m_numbers.count(n) ? m_written.GetNumber(n) : m_base.GetNumber(n);
    }
    void SetNumber(const std::string& n, int32_t v) override { m_written.SetNumber(n, v); }
    std::optional<std::vector<uint8_t>> GetRecord(const std::string& n) const override {
        return m_written.m_records.count(n) ? m_written.GetRecord(n) : m_base.GetRecord(n);
    }
    void SetRecord(const std::string& n, const std::vector<uint8_t>& d) override {
        m_written.SetRecord(n, d);
    }
    std::optional<std::string> GetText(const std::string& n) const override {
        return m_written.m_texts.count(n) ? m_written.GetText(n) : m_base.GetText(n);
    }
    void SetText(const std::string& n, const std::string& v) override { m_written.SetText(n, v); }

private:
    const CSettingsStore& m_base;
    CMemorySettings m_written;
};

// The offscreen platform's remark that it keeps no window sizes is no message for a script.
QtMessageHandler s_previousHandler = nullptr;
void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& strText) {
    if (strText.contains("propagateSizeHints")) return;
    if (s_previousHandler)
        s_previousHandler(type, context, strText);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, strText)));
}

struct CRenderRequest {
    QString strView;
    QString strOutput;
    std::optional<QString> item;
    QString strMode;
    QSize size{1200, 800};
    CProjectSources sources;
};

std::optional<QSize> ParseSize(const QString& strText) {
    static const QRegularExpression re("^([0-9]{1,5})[xX]([0-9]{1,5})$");
    const auto match = re.match(strText);
    if (!match.hasMatch()) return std::nullopt;
    const int w = match.captured(1).toInt(), h = match.captured(2).toInt();
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    return QSize(w, h);
}

// Fills the request from the words after the program name; 0, or the usage exit code
// after printing the reason.
int ParseArguments(const QStringList& arguments, CRenderRequest& request) {
    std::map<QString, QString> single;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        static const QStringList kValued = {"--render",  "-o",      "--item", "--mode", "--size",
                                            "--project", "--image", "--rdt",  "--level"};
        if (!kValued.contains(word)) {
            return Usage(word.startsWith('-') ? QString("unknown option %1").arg(word)
                                              : QString("unexpected argument %1").arg(word));
        }
        if (i + 1 >= arguments.size()) return Usage(QString("%1 needs a value").arg(word));
        const QString value = arguments[++i];
        if (word == "--image") {
            request.sources.images.push_back(value.toStdString());
            continue;
        }
        if (single.count(word)) return Usage(QString("%1 is given twice").arg(word));
        single[word] = value;
    }
    if (!single.count("--render")) return Usage("missing --render VIEW");
    if (!single.count("-o") || single["-o"].isEmpty()) return Usage("missing -o OUT.png");
    request.strView = single["--render"];
    request.strOutput = single["-o"];
    if (single.count("--item")) request.item = single["--item"];
    request.strMode = single.count("--mode") ? single["--mode"] : QString();
    if (single.count("--size")) {
        const auto size = ParseSize(single["--size"]);
        if (!size)
            return Usage(QString("--size takes WxH, each side 1 to %1 pixels, not \"%2\"")
                             .arg(kMaxSide)
                             .arg(single["--size"]));
        request.size = *size;
    }
    if (single.count("--project")) request.sources.project = single["--project"].toStdString();
    if (single.count("--rdt")) request.sources.resDef = single["--rdt"].toStdString();
    if (single.count("--level")) request.sources.level = single["--level"].toStdString();
    if (ProjectSources::ParseLevel(request.sources) == -2)
        return Usage("--level takes 0, 1, 2 or 3");
    return kExitOk;
}

// The item whose ID is strText, else the first whose name is; the first of the list when
// no text was given.
template <typename T> T* FindItem(const CKindList<T>& list, const std::optional<QString>& text) {
    if (!text) return list.empty() ? nullptr : list.front().get();
    const std::string str = text->toStdString();
    for (const auto& p : list)
        if (p->m_strId == str) return p.get();
    for (const auto& p : list)
        if (p->m_strName == str) return p.get();
    return nullptr;
}

// Records the map or function the view shows, as opening its view from the overview does.
// 0, or the exit code after printing the reason.
int ChooseItem(COrvelDoc& doc, int nKindId, const CRenderRequest& request) {
    const bool bMap = nKindId == ViewKindId::kMap, bFunc = nKindId == ViewKindId::kFunc;
    if (!bMap && !bFunc) {
        if (request.item) return Usage("--item names a map or a function (views map and func)");
        return kExitOk;
    }
    const QString strWhat = bMap ? "map" : "function";
    const bool bFound = bMap ? doc.OpenMapView(FindItem(doc.m_Maps, request.item)) == 0
                             : doc.OpenFuncView(FindItem(doc.m_Funcs, request.item)) == 0;
    if (bFound) return kExitOk;
    return InputError(request.item
                          ? QString("no %1 \"%2\" in the project").arg(strWhat, *request.item)
                          : QString("the project has no %1").arg(strWhat));
}

} // namespace

namespace RenderCommand {

bool IsRequested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--render") == 0) return true;
    return false;
}

int Run(COrvelApp& app, const QStringList& arguments) {
    CRenderRequest request;
    if (const int rc = ParseArguments(arguments, request)) return rc;

    s_previousHandler = qInstallMessageHandler(FilterQtMessages);
    CStderrPrompts prompts;
    app.InitWithoutWindow();
    app.SetPromptTarget(&prompts);
    struct CRestorePrompts {
        COrvelApp& app;
        ~CRestorePrompts() { app.SetPromptTarget(nullptr); }
    } restore{app};
    const CViewKind* pKind = FindRenderKind(app.Registry(), request.strView);
    if (!pKind || !pKind->factory)
        return InputError(QString("unknown view \"%1\"; the views are: %2")
                              .arg(request.strView, RenderKindNames().join(", ")));

    CReadThroughSettings settings(app.Settings());
    COrvelDoc doc(&prompts, &settings);
    std::string strError;
    const int rc = ProjectSources::Load(request.sources, doc, strError);
    if (rc == ProjectSources::kUsageError) return Usage(QString::fromStdString(strError));
    if (rc != ProjectSources::kLoaded)
        return strError.empty() ? kExitInput : InputError(QString::fromStdString(strError));
    if (const int rcItem = ChooseItem(doc, pKind->nId, request)) return rcItem;

    std::unique_ptr<CViewBase> pView(pKind->factory(doc));
    if (!pView) return InputError(QString("the %1 view cannot be made").arg(request.strView));
    if (pView->CaptionSuffix().isEmpty()) pView->SetCaptionSuffix(pKind->strCaption);
    if (!pView->SetRenderFace(request.strMode))
        return Usage(
            QString("the %1 view has no mode \"%2\"").arg(request.strView, request.strMode));
    // Laid out and updated as a window of that size would be, but never put on a screen.
    pView->setAttribute(Qt::WA_DontShowOnScreen);
    pView->resize(request.size);
    pView->InitialUpdate();
    pView->show();
    // Laid out as the window would be when it first paints: its deferred layouts and fits,
    // and whatever they post in turn, are delivered until nothing is left to do.
    for (int i = 0; i < kMaxSettlePasses; ++i) {
        QCoreApplication::sendPostedEvents();
        if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents)) break;
    }
    // A view that sizes its window at its first update (the map window: a 500 x 450 client)
    // has no window here; the picture is laid out at the size asked for.
    pView->resize(request.size);

    const QImage image = ViewPicture::Paint(*pView, request.size);
    QString strWriteError;
    if (!ViewPicture::SavePng(image, request.strOutput, &strWriteError))
        return InputError(strWriteError);
    return kExitOk;
}

} // namespace RenderCommand
