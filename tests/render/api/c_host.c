/* Proves that the public header is C, and is all that a host needs. */
#include "include/kova/kova.h"

static int32_t KOVA_CALL CountBytes(void* user_data, const uint8_t* p_bytes, int32_t length) {
    (void)p_bytes;
    *(int32_t*)user_data += length;
    return 1;
}

/* Prints one black pixel; returns the number of printer bytes, or -1. */
int32_t PrintFromC(const char* ini_path) {
    const int32_t channels = KOVA_CH_RGB;
    const int32_t inks = KOVA_INKSET_ALL;
    const uint8_t pixel[4] = {0, 0, 0, 0};
    BASE_INFO paper = {0, 1, 1, 0, 0, 0, 0};
    const IMAGE_INFO image = {720, 720, 1, 1, KOVA_DATA_RGB, 1, &channels, 4};
    const CONV_INFO conversion = {0, 1, &inks, 0, 0, 0};
    const area_info area = {{0, 0, 1, 1}, {0, 0, 1, 1}};
    const bandbmp_info band = {pixel, 4, 0};
    KovaHandle kova = 0;
    int32_t bytes = 0;

    const int failed = KOVA_CreateInstance2(&kova, ini_path, KOVA_SPOOL_BYTES, (KovaCallback)CountBytes, &bytes) ||
                       KOVA_StartJob(kova) || KOVA_StartPage(kova, &paper, 1, &image, 1, &conversion) ||
                       KOVA_BandOut(kova, 1, &area, 1, &band) || KOVA_EndPage(kova, 1) || KOVA_EndJob(kova);
    return KOVA_DeleteInstance(kova) || failed ? -1 : bytes;
}
