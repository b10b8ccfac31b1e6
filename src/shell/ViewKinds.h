#pragma once

class CViewRegistry;

// Registers the ten view kinds of the program, one line each.
void RegisterViewKinds(CViewRegistry& registry);
