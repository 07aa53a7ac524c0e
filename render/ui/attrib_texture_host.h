// The attribute sheet's host for a texture module's pages: module pages join
// through the sheet's own page rule (the count must grow by exactly one).
#pragma once

#include "render/ui/texture_page_host.h"

class CAttribSheet;

class CAttribTextureHost : public CTexturePageHost {
public:
    explicit CAttribTextureHost(CAttribSheet& sheet);

protected:
    bool TryAddPage(CPropertyPage* page) override;

private:
    CAttribSheet& attrib_;
};
