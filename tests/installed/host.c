/* Prints a black square on the printer whose INI file is the first argument, and writes the printer's bytes to the
 * file that the second argument names, when there is one. It is C99 and C++ alike, so it initialises records in field
 * order. */
#include <kova/kova.h>
#include <stdio.h>

enum { SIZE = 64 };

typedef struct {
    FILE* file;
    long total;
} Spool;

static int32_t KOVA_CALL Receive(void* user_data, const uint8_t* bytes, int32_t length) {
    Spool* spool = (Spool*)user_data;
    spool->total += length;
    return !spool->file || fwrite(bytes, 1, (size_t)length, spool->file) == (size_t)length;
}

int main(int argc, char** argv) {
    static const uint8_t pixels[SIZE][SIZE][4] = {{{0}}};
    const int32_t rgb = KOVA_CH_RGB, all_inks = KOVA_INKSET_ALL;
    const IMAGE_INFO image = {720, 720, SIZE, SIZE, KOVA_DATA_RGB, 1, &rgb, 4};
    const CONV_INFO conversion = {0, 1, &all_inks, 0, 0, NULL};
    const area_info area = {{0, 0, SIZE, SIZE}, {0, 0, SIZE, SIZE}};
    const bandbmp_info band = {&pixels[0][0][0], sizeof pixels[0], 0};
    BASE_INFO paper = {0, 1, 1, 0, NULL, 0, NULL};
    KovaHandle kova = NULL;
    Spool spool = {NULL, 0};

    if (argc > 2 && !(spool.file = fopen(argv[2], "wb"))) {
        fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    KovaErrorCode code =
        KOVA_CreateInstance2(&kova, argc > 1 ? argv[1] : "kova.ini", KOVA_SPOOL_BYTES, (KovaCallback)Receive, &spool);
    if (!code) code = KOVA_StartJob(kova);
    if (!code) code = KOVA_StartPage(kova, &paper, 1, &image, 1, &conversion);
    if (!code) code = KOVA_BandOut(kova, 1, &area, 1, &band);
    if (!code) code = KOVA_EndPage(kova, 1);
    if (!code) code = KOVA_EndJob(kova);
    KOVA_DeleteInstance(kova);
    const int written = !spool.file || fclose(spool.file) == 0;

    printf("result 0x%08X, %ld printer bytes\n", (unsigned)code, spool.total);
    return code == KOVA_OK && spool.total > 0 && written ? 0 : 1;
}
