#pragma once

#include "engine/core/CultureInfo.h"

// The current culture for one test or one case; the culture before it comes back at the end.
class CultureScope {
public:
    explicit CultureScope(const char* name) : previous(Engine::CultureInfo::CurrentCulture()) {
        Engine::CultureInfo::SetCurrentCulture(Engine::CultureInfo::GetCultureInfo(name));
    }
    ~CultureScope() { Engine::CultureInfo::SetCurrentCulture(previous); }
    CultureScope(const CultureScope&) = delete;
    CultureScope& operator=(const CultureScope&) = delete;

private:
    const Engine::CultureInfo& previous;
};
