#pragma once
// What the benchmarks of the views share. The programs' main (GuiBenchMain.cpp) makes the
// application on its stack, so that it is gone before the exit handlers run, and installs
// the benchmark fonts; a benchmark sizes its view to the client area it names with
// SizeClient, after the view's own sizing of its opening window.
#include "base/UserPrompts.h"
#include "resources/ResourceDialogs.h"
#include "views/common/FileDialogs.h"
#include "views/common/ViewServices.h"

#include <QCoreApplication>
#include <QRect>
#include <QSize>

#include <benchmark/benchmark.h>

#include <string>

// Delivers what is posted and queued, the views' deferred fitting of their frames included.
void ProcessBenchEvents();

// The part of a view its paint fills: without its scroll bars where it has them.
template <class View> QSize ClientSize(const View& view) {
    if constexpr (requires { view.ClientRect(); })
        return view.ClientRect().size();
    else
        return view.size();
}

// Shows the view, lets it finish its own opening size, then resizes it until its client area
// (without scroll bars) is `client`. False, with the benchmark marked as failed, when that
// size cannot be had.
template <class View> bool SizeClient(benchmark::State& state, View& view, QSize client) {
    view.show();
    ProcessBenchEvents();
    for (int i = 0; i < 4 && ClientSize(view) != client; ++i) {
        view.resize(view.size() + (client - ClientSize(view)));
        ProcessBenchEvents();
    }
    const QSize got = ClientSize(view);
    if (got == client) return true;
    const std::string strWhy =
        "client area " + std::to_string(got.width()) + " x " + std::to_string(got.height()) +
        " instead of " + std::to_string(client.width()) + " x " + std::to_string(client.height());
    state.SkipWithError(strWhy.c_str());
    return false;
}

// The services a view asks for its dialogs: value dialogs answer what the benchmark queued,
// prompts answer OK, file dialogs are cancelled.
class CBenchServices : public CViewServices {
public:
    CBenchServices() { SetViewServices(this); }
    ~CBenchServices() override { SetViewServices(nullptr); }
    CUserPrompts& Prompts() override { return m_prompts; }
    ValueDialogs& ValueDialogsFor() override { return m_values; }
    DefinitionDialogs& DefinitionDialogsFor() override { return m_definitions; }
    CFileDialogs& FileDialogsFor() override { return m_files; }
    bool OpenView(COrvelDoc&, int) override { return false; }
    QString PortPath(int) override { return {}; }
    void SetCursorInfo(const QString&) override {}
    void SetRotationText(const QString&) override {}
    void BeginBusy() override {}
    void EndBusy() override {}

    CScriptedPrompts m_prompts;
    CScriptedValueDialogs m_values;
    CScriptedDefinitionDialogs m_definitions;
    class CNoFiles : public CFileDialogs {
    public:
        std::optional<QString> AskOpenFile(const QString&) override { return std::nullopt; }
        std::optional<QString> AskSaveFile(const QString&, const QString&, const QString&,
                                           bool) override {
            return std::nullopt;
        }
    } m_files;
};
