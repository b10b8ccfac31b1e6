#pragma once

#include <QString>
#include <QStringList>

class CViewRegistry;
struct CViewKind;

// Registers every view kind of the program, one line each.
void RegisterViewKinds(CViewRegistry& registry);

// The names `--render` knows the view kinds by ("overview", "param", "map", ...), in the
// order the usage lists them, and the registered kind of a name (nullptr when unknown).
// A name belongs to a kind's number, so a kind that replaces another keeps it.
QStringList RenderKindNames();
const CViewKind* FindRenderKind(const CViewRegistry& registry, const QString& strName);
