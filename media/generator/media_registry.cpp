/*
 * Lists each generated file with its maker in write order; main stops at the first item that
 * returns no bytes, so later entries are not written.
 */
#include "media_items.h"

namespace ossiant::media {

std::span<const MediaItem> MediaItems() {
    static const MediaItem kItems[] = {
        {"NormalizationCubeMap.dds", MakeNormalizationCubeMap},
        {"NoiseLUT.dds", MakeNoiseLut},
        {"NormalMap.jpg", MakeNormalMap},
        {"HSR.jpg", MakeHsrTexture},
        {"Occludra_SplashScreen.jpg", MakeOccludraSplashScreen},
        {"Occludra_Banner.bmp", MakeOccludraBanner},
        {"Togglon.jpg", MakeTogglonTexture},
        {"Togglon_SplashScreen.jpg", MakeTogglonSplashScreen},
        {"Togglon_Banner.bmp", MakeTogglonBanner},
    };
    // The array is a function-local static, so the returned span stays valid after the call.
    return kItems;
}

}  // namespace ossiant::media
