/* Prints a black square on the printer whose INI file is the argument. */
#include <kova/kova.h>
#include <stdio.h>

enum { SIZE = 64 };

static int32_t KOVA_CALL CountBytes(void* total, const uint8_t* bytes, int32_t length) {
    (void)bytes;
    *(long*)total += length;
    return 1;
}

int main(int argc, char** argv) {
    static const uint8_t pixels[SIZE][SIZE][4];
    const int32_t rgb = KOVA_CH_RGB, all_inks = KOVA_INKSET_ALL;
    const IMAGE_INFO image = {720, 720, SIZE, SIZE, KOVA_DATA_RGB, 1, &rgb, 4};
    const CONV_INFO conversion = {.out_ink_num = 1, .p_out_ink_code = &all_inks};
    const area_info area = {.band_rect = {0, 0, SIZE, SIZE}, .clip_rect = {0, 0, SIZE, SIZE}};
    const bandbmp_info band = {&pixels[0][0][0], sizeof pixels[0], 0};
    BASE_INFO paper = {.paper_size_x = 1, .paper_size_y = 1};
    KovaHandle kova = NULL;
    long total = 0;

    KovaErrorCode code = KOVA_CreateInstance2(&kova, argc > 1 ? argv[1] : "kova.ini", KOVA_SPOOL_BYTES,
                                              (KovaCallback)CountBytes, &total);
    if (!code) code = KOVA_StartJob(kova);
    if (!code) code = KOVA_StartPage(kova, &paper, 1, &image, 1, &conversion);
    if (!code) code = KOVA_BandOut(kova, 1, &area, 1, &band);
    if (!code) code = KOVA_EndPage(kova, 1);
    if (!code) code = KOVA_EndJob(kova);
    KOVA_DeleteInstance(kova);

    printf("result 0x%08X, %ld printer bytes\n", (unsigned)code, total);
    return code == KOVA_OK && total > 0 ? 0 : 1;
}
