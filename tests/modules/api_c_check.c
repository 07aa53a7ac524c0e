/* The interface headers are plain C: this file compiles them as C. */
#include "modules/api/fx_module.h"
#include "modules/api/texture_module.h"

int api_c_check_type_ids(void);

int api_c_check_type_ids(void)
{
    static const FxModuleInfo fx = {{'G', 'F', 'X', ' '}, 0, {0}, 0, 0, 0, 0, 0, 0};
    static const TextureModuleInfo texture = {{'Q', 'T', 'X', 'T'}, 0, 0, 0, 0, 0,
                                              0, 0, 0, 0, 0, 0};
    return module_type_id_is(fx.type_id, FX_TYPE_GLOBAL) &&
           module_type_id_is(texture.type_id, TEXTURE_TYPE_SURFACE);
}
