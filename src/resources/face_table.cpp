/*
 * Maps a control's objectName to the Face that drawFace paints on it. A fixed table, loaded once
 * into a hash, gives the controls whose legends and sizes are set. Other names are split into an
 * array name and an index, and the letter keys, digit keys and both sets of defect keys are built
 * from that index. Any other name gets an empty face.
 */
#include "resources/faces.h"

#include "catalogue/defect_catalogue.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// One row of the fixed table: UTF-8 legends, the face size in layout pixels and the drawing style.
struct Entry {
    const char *name;
    const char *top;
    const char *bottom;
    int width;
    int height;
    FaceStyle style;
};

// Buttons and pictures with a fixed face, by control name.
constexpr Entry kFixedFaces[] = {
    {"BTN_STR(26)", "DELETE", "", 244, 50, FaceStyle::Key},
    {"BTN_NUM(10)", "-", "", 53, 50, FaceStyle::Key},
    {"BTN_NUM(11)", ".", "", 53, 50, FaceStyle::Key},
    {"BTN_NUM(12)", "", "", 50, 173, FaceStyle::Backspace},
    {"cmdEXIT", "종 료", "PROGRAM END", 191, 50, FaceStyle::Button},
    // The page keys and the close key are touched too: at least 40 x 40, grown within the space
    // the panel leaves them.
    {"cmdMOVE(0)", "", "", 40, 40, FaceStyle::ArrowRight},
    {"cmdMOVE(1)", "", "", 40, 40, FaceStyle::ArrowLeft},
    {"BTNCLOSE", "닫 기", "CLOSE", 191, 44, FaceStyle::Button},
    {"CmdBarCode_Ok", "확 인", "Kiểm tra", 191, 50, FaceStyle::Button},
    {"CmdBarCode_Cancel", "취 소", "Hủy bỏ", 191, 50, FaceStyle::Button},
    {"CMDPoor_SUB1", "정 단", "Chính phẩm", 191, 50, FaceStyle::Button},
    {"CMDPoor_SUB2", "불 량", "Hàng lỗi", 191, 50, FaceStyle::Button},
    {"BtnFAB_MERGE", "원단병합", "Nối vải", 191, 50, FaceStyle::Button},
    {"CMDPoor_EXIT", "취 소", "Hủy bỏ", 191, 50, FaceStyle::Button},
    {"Picture10", "중량(kg)", "Trọng lượng (kg)", 191, 50, FaceStyle::Legend},
    {"Picture11", "불량(kg)", "Hàng hư (kg)", 191, 50, FaceStyle::LegendRed},
    {"Picture12", "실중량(kg)", "Trọng lượng thực (kg)", 191, 50, FaceStyle::Legend},
    {"Picture13", "정단(EA)", "Chính phẩm (EA)", 191, 50, FaceStyle::LegendRed},
    {"SPPoor_SUB1_SAVE", "등 록", "Đăng ký", 191, 50, FaceStyle::Button},
    {"SPPoor_SUB2_SAVE", "등 록", "Đăng ký", 191, 50, FaceStyle::Button},
    {"SPPoor_SUB1_EXIT", "취 소", "Hủy bỏ", 191, 50, FaceStyle::Button},
    {"SPPoor_SUB2_EXIT", "취 소", "Hủy bỏ", 191, 50, FaceStyle::Button},
    {"CmdMer_OK(0)", "확 인", "Kiểm tra", 191, 50, FaceStyle::Button},
    {"CmdMer_OK(1)", "확 인", "Kiểm tra", 191, 50, FaceStyle::Button},
    {"CmdMer_Cancel(0)", "취 소", "Hủy bỏ", 191, 50, FaceStyle::Button},
    {"CmdMer_Cancel(1)", "취 소", "Hủy bỏ", 191, 50, FaceStyle::Button},
    {"CmdMer_OK1", "원단병합", "Nối vải", 191, 50, FaceStyle::Button},
    {"CMD_DEL", "원단병합취소", "Hủy bỏ Nối vải", 191, 50, FaceStyle::Button},
    {"CmdMer_Cancel1", "취 소", "Hủy bỏ", 191, 50, FaceStyle::Button},
    // The size of the picture boxes on SPMSG, so the sentences are not squeezed.
    {"PMSG(0)", "", "Sai loại sợi, kiểu dệt nên không thể nối được. Vui lòng kiểm tra lại", 459, 84,
     FaceStyle::MismatchMessage},
    {"PMSG(1)", "", "Vui lòng nhập mã cuộn vào", 459, 84, FaceStyle::MissingRollMessage},
    {"CMDMSG", "확 인", "Kiểm tra", 191, 50, FaceStyle::Button},
    {"Picture1", "", "", 1024, 768, FaceStyle::Background},
    {"Picture2", "검 단", "KIỂM TRA VẢI", 558, 648, FaceStyle::Background},
};

// The legends are UTF-8 literals, so fromUtf8 keeps their Korean and Vietnamese letters intact.
Face fromEntry(const Entry &e)
{
    return Face{QString::fromUtf8(e.top), QString::fromUtf8(e.bottom), QSize(e.width, e.height), e.style};
}

// "NAME(INDEX)" split into its parts; index -1 when the name has none.
std::pair<QString, int> splitIndexed(const QString &name)
{
    // Only a word followed by a decimal index in brackets matches. "BTN_NUM(7)" gives ("BTN_NUM",
    // 7), while "CmdMer_OK1" or "cmdEXIT" come back whole with -1.
    static const QRegularExpression pattern(QStringLiteral(R"(^(\w+)\((\d+)\)$)"));
    const auto m = pattern.match(name);
    if (!m.hasMatch())
        return {name, -1};
    return {m.captured(1), m.captured(2).toInt()};
}

} // namespace

Face faceFor(const QString &controlName)
{
    // Built from kFixedFaces on the first call; later calls only read it.
    static const QHash<QString, Face> fixed = [] {
        QHash<QString, Face> table;
        for (const Entry &e : kFixedFaces)
            table.insert(QString::fromUtf8(e.name), fromEntry(e));
        return table;
    }();
    // The fixed table is checked first, so BTN_STR(26) and BTN_NUM(10) to BTN_NUM(12) keep their
    // own faces. The computed ranges below stop short of those indices anyway.
    if (auto it = fixed.find(controlName); it != fixed.end())
        return *it;

    const auto [array, index] = splitIndexed(controlName);
    if (array == QLatin1String("BTN_STR") && index >= 0 && index <= 25)
        return Face{QString(QChar('A' + index)), QString(), QSize(53, 50), FaceStyle::Key};
    if (array == QLatin1String("BTN_NUM") && index >= 0 && index <= 9)
        return Face{QString::number(index), QString(), QSize(53, 50), FaceStyle::Key};
    if (array == QLatin1String("CMD_SUB1") && index >= 0 && index < kDefectKindCount) {
        // The first defect set passes its index through countBoxForKey before indexing
        // kDefectKinds, while CMD_SUB2 indexes directly. Both check the index against
        // kDefectKindCount.
        const DefectKind &kind = kDefectKinds[countBoxForKey(index)];
        return Face{QString::fromUtf8(kind.korean), QString::fromUtf8(kind.vietnamese), QSize(191, 57),
                    FaceStyle::Defect};
    }
    if (array == QLatin1String("CMD_SUB2") && index >= 0 && index < kDefectKindCount) {
        const DefectKind &kind = kDefectKinds[index];
        return Face{QString::fromUtf8(kind.korean), QString::fromUtf8(kind.vietnamese), QSize(191, 57),
                    FaceStyle::Defect};
    }
    // The empty face has empty legends and an invalid size, so drawFace returns a null pixmap for
    // it.
    return Face{};
}
