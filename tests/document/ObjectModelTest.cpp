#include "document/CanvasRecords.h"
#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/VectorObject.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

DirtyFlags only(Dirty flag)
{
    DirtyFlags flags;
    flags.clearAll();
    flags.set(flag);
    return flags;
}

} // namespace

TEST(ObjectModel, WhichFlagsNeedWhichStages)
{
    // update? and source render? per kind (vector, image, group) for each single flag.
    const struct {
        Dirty flag;
        bool update[3];
        bool source[3];
    } cases[] = {
        {Dirty::Fill, {true, true, true}, {true, true, true}},
        {Dirty::Colour, {true, true, true}, {false, false, false}},
        {Dirty::Size, {true, true, true}, {true, true, true}},
        {Dirty::Filters, {true, true, true}, {false, false, false}},
        {Dirty::Picture, {false, true, false}, {false, true, false}},
        {Dirty::Warp, {true, false, false}, {true, false, false}},
        {Dirty::Outline, {true, false, false}, {true, false, false}},
        {Dirty::Flip, {true, true, true}, {false, false, false}},
    };
    VectorObject vector;
    ImageObject image;
    GroupObject group;
    LogoObject* objects[] = {&vector, &image, &group};
    for (const auto& c : cases) {
        for (int k = 0; k < 3; ++k) {
            objects[k]->dirty() = only(c.flag);
            EXPECT_EQ(objects[k]->needsUpdate(), c.update[k]) << int(c.flag) << " kind " << k;
            EXPECT_EQ(objects[k]->needsSourceRender(), c.source[k]) << int(c.flag) << " kind " << k;
        }
    }
    vector.dirty().clearAll();
    vector.releaseCaches();
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(vector.dirty().test(Dirty(i)));
}

TEST(ObjectModel, SetTextRejectsEmptyAndTooLong)
{
    VectorObject text;
    text.dirty().clearAll();
    EXPECT_FALSE(text.setText(QString()));
    EXPECT_FALSE(text.setText(QString(260, u'x')));
    EXPECT_FALSE(text.dirty().test(Dirty::Outline));
    EXPECT_TRUE(text.setText(QStringLiteral("Caf\u00e9 \u6f22")));
    EXPECT_EQ(text.data().text.text(), QStringLiteral("Caf\u00e9 \u6f22"));
    EXPECT_TRUE(text.dirty().test(Dirty::Outline));
}

TEST(ObjectModel, ResetsAndTheirPredicates)
{
    VectorObject wavy;
    wavy.data().textMode = std::int32_t(TextMode::Wavy);
    auto& p = wavy.properties();
    p.rotation = 30;
    p.colour.tint = 0x40FF8000;
    p.flipVertical = 1;
    wavy.data().charSpacing = 3;
    wavy.data().warp.setPByte(5, 1);
    EXPECT_FALSE(wavy.isGeometryDefault());
    wavy.resetGeometry();
    EXPECT_TRUE(wavy.isGeometryDefault());
    EXPECT_EQ(field(p.colour.tint), 0xFFFF8000u);
    EXPECT_EQ(wavy.data().warp.p(2), 1.0f);
    EXPECT_EQ(wavy.data().warp.p(4), 0.5f);

    EXPECT_FALSE(wavy.isColourDefault());
    p.colour.tint = 0x40FF8000;
    p.colour.hue = 90;
    wavy.resetColour();
    EXPECT_EQ(field(p.colour.tint), 0x40FFFFFFu); // alpha kept
    EXPECT_TRUE(wavy.isColourDefault());

    VectorObject concave;
    concave.data().textMode = std::int32_t(TextMode::Concave);
    concave.resetGeometry();
    EXPECT_EQ(concave.data().warp.p(2), -0.5f);
    EXPECT_TRUE(concave.isGeometryDefault());

    EXPECT_TRUE(wavy.isFillDefault());
    p.fill.type = std::int32_t(FillType::Radial);
    EXPECT_FALSE(wavy.isFillDefault());
    wavy.resetFill();
    EXPECT_EQ(field(p.fill.type), std::int32_t(FillType::Linear));
    EXPECT_TRUE(wavy.isFillDefault());

    ImageObject image;
    image.properties().fill.type = std::int32_t(FillType::Linear);
    image.properties().fill.colourise = 1;
    EXPECT_FALSE(image.isFillDefault());
    image.resetFill();
    EXPECT_EQ(field(image.properties().fill.type), std::int32_t(FillType::None));
    EXPECT_EQ(field(image.properties().fill.colour1), kOpaqueWhite);
    EXPECT_EQ(field(image.properties().fill.colourise), 0);

    EXPECT_TRUE(wavy.isShadowDefault());
    wavy.resetShadow();
    EXPECT_EQ(field(p.shadow.colour), 0x80000000u);
    EXPECT_EQ(field(p.shadow.offsetX), 10.0f);
    EXPECT_EQ(field(p.shadow.blurRadius), 5.5f);
    EXPECT_FALSE(p.shadow.on);

    EXPECT_FALSE(wavy.isOutlineDefault()); // width 0 on a fresh object
    wavy.resetOutline();
    EXPECT_TRUE(wavy.isOutlineDefault());
    EXPECT_EQ(field(wavy.data().outlineWidth), 2.0f);
}

TEST(ObjectModel, FilterListFindOrAddAndRemove)
{
    FilterList list;
    FilterItem* blur = list.findOrAdd(12);
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->size(), 13);
    EXPECT_EQ(QByteArray(blur->parameters(), 5), QByteArray(5, '\0'));
    const float amount = 2.5f;
    std::memcpy(blur->parameters(), &amount, 4);
    EXPECT_EQ(list.findOrAdd(12), blur); // present: returned unchanged
    EXPECT_EQ(list.findOrAdd(kPluginFilterType), nullptr);
    EXPECT_EQ(list.findOrAdd(99), nullptr);

    list.append(FilterItem(1, 8));
    list.append(FilterItem(15, 10));
    list.append(FilterItem(1, 8));
    EXPECT_TRUE(list.remove(1));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(1).type(), 1); // the last one went
    EXPECT_EQ(list.at(2).type(), 15);
    EXPECT_FALSE(list.remove(5));

    ASSERT_TRUE(list.setPlugin(QStringLiteral("Ripple"), QByteArray("abc")));
    ASSERT_TRUE(list.setPlugin(QStringLiteral("RIPPLE"), QByteArray("xy")));
    ASSERT_EQ(list.count(), 4);
    const FilterItem* plugin = list.findPlugin(QStringLiteral("ripple"));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->size(), 268 + 2);
    EXPECT_EQ(plugin->pluginData(), QByteArray("xy"));
    EXPECT_FALSE(list.setPlugin(QString(260, u'n'), {}));
    // Taken out whole, with what follows it moving up; nothing for a name not there.
    const std::optional<FilterItem> taken = list.takePlugin(QStringLiteral("rIpPlE"));
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->pluginData(), QByteArray("xy"));
    EXPECT_EQ(list.count(), 3);
    EXPECT_FALSE(list.takePlugin(QStringLiteral("Ripple")).has_value());
    ASSERT_TRUE(list.setPlugin(QStringLiteral("Ripple"), QByteArray("abc")));
    EXPECT_EQ(list.at(3).pluginName(), QStringLiteral("Ripple")); // back at the end
    list.removePlugins();
    EXPECT_FALSE(list.hasPlugins());
}

TEST(ObjectModel, CopiesAreDeepAndKeepPluginRecordsByteForByte)
{
    VectorObject original;
    ASSERT_TRUE(original.setText(QStringLiteral("Logo")));
    ASSERT_TRUE(original.filters().setPlugin(QStringLiteral("Glow"), QByteArray(37, '\x5A')));
    original.settings3D().enabled = 1;
    auto copy = original.clone();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->filters().count(), 1);
    EXPECT_EQ(copy->filters().at(0).bytes(), original.filters().at(0).bytes());
    EXPECT_EQ(copy->filters().at(0).size(), 268 + 37);
    auto& vectorCopy = static_cast<VectorObject&>(*copy);
    EXPECT_EQ(vectorCopy.data().text.text(), QStringLiteral("Logo"));
    EXPECT_EQ(field(vectorCopy.settings3D().enabled), 1);
    original.filters().clear();
    EXPECT_EQ(copy->filters().count(), 1);

    GroupObject group;
    group.children().create(1);
    group.children().create(3);
    static_cast<GroupObject*>(group.children().at(1))->children().create(2);
    auto groupCopy = group.clone();
    ASSERT_TRUE(groupCopy);
    auto& children = static_cast<GroupObject&>(*groupCopy).children();
    ASSERT_EQ(children.count(), 2);
    EXPECT_NE(children.at(0), group.children().at(0));
    EXPECT_EQ(static_cast<GroupObject*>(children.at(1))->children().count(), 1);

    ImageObject image;
    EXPECT_FALSE(image.copyFrom(original)); // kinds differ
}

TEST(ObjectModel, PicturesLoadAndFailuresKeepThePath)
{
    const QString path = testRoot() + QStringLiteral("/pictures/red.png");
    writeTestFile(path, pngBytes(3, 2, Qt::red));
    ImageObject image;
    ASSERT_TRUE(image.loadPicture(path));
    EXPECT_EQ(image.data().path.text(), path);
    EXPECT_EQ(image.picture().size(), QSize(3, 2));
    EXPECT_EQ(image.picture().format(), QImage::Format_ARGB32);

    EXPECT_FALSE(image.loadPicture(path + QStringLiteral(".missing")));
    EXPECT_TRUE(image.picture().isNull());
    EXPECT_EQ(image.data().path.text(), path);

    VectorObject shape;
    shape.dirty().clearAll();
    ASSERT_TRUE(shape.loadFillPicture(path));
    EXPECT_EQ(shape.properties().fill.picturePath.text(), path);
    EXPECT_FALSE(shape.cache().fillPicture.isNull());
    EXPECT_TRUE(shape.dirty().test(Dirty::Fill));
}

TEST(Canvas, UnitConversions)
{
    const struct {
        CanvasUnit unit;
        double value;
        double resolution;
        double pixels;
    } cases[] = {
        {CanvasUnit::Pixels, 123.5, 300, 123.5},
        {CanvasUnit::Inches, 2, 300, 600},
        {CanvasUnit::Centimetres, 2.54, 300, 300},
        {CanvasUnit::Millimetres, 25.4, 72, 72},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(unitsToPixels(c.value, c.unit, c.resolution), c.pixels);
        EXPECT_DOUBLE_EQ(pixelsToUnits(c.pixels, c.unit, c.resolution), c.value);
    }
}

TEST(Canvas, RecordFromSetup)
{
    CanvasSetup setup = defaultCanvasSetup();
    setup.unit = std::int32_t(CanvasUnit::Centimetres);
    setup.width = 2.54;
    setup.height = 1.0;
    setup.background = std::int32_t(CanvasBackground::Transparent);
    setup.gridVisible = 5;
    setup.gridSpacing = 25;
    setup.snap = 1;
    CanvasSettings canvas = canvasFromSetup(setup);
    EXPECT_EQ(field(canvas.width), 300);
    EXPECT_EQ(field(canvas.height), 118); // 118.11 truncated
    EXPECT_EQ(field(canvas.background), 0x00FFFFFFu);
    EXPECT_EQ(field(canvas.gridVisible), 1);
    EXPECT_EQ(field(canvas.gridSpacing), 25);
    EXPECT_EQ(field(canvas.snap), 1);
    EXPECT_EQ(field(canvas.gridColour), 0xFFAAAAAAu);
    EXPECT_EQ(field(canvas.backgroundStretched), 1);
    EXPECT_EQ(field(canvas.setup.width), 2.54);

    setup.background = std::int32_t(CanvasBackground::Colour);
    setup.colour = 0x00336699;
    EXPECT_EQ(field(canvasFromSetup(setup).background), 0xFF996633u);
    setup.background = std::int32_t(CanvasBackground::White);
    EXPECT_EQ(field(canvasFromSetup(setup).background), 0xFFFFFFFFu);

    setup.background = std::int32_t(CanvasBackground::Picture);
    setup.tile = 1;
    ASSERT_TRUE(setup.picturePath.setText(QStringLiteral("/pics/back.png")));
    canvas = canvasFromSetup(setup);
    EXPECT_EQ(field(canvas.backgroundPictureOn), 1);
    EXPECT_EQ(field(canvas.backgroundTiled), 1);
    EXPECT_EQ(field(canvas.backgroundStretched), 0);
    EXPECT_EQ(canvas.backgroundPath.text(), QStringLiteral("/pics/back.png"));

    setup.unit = std::int32_t(CanvasUnit::Inches);
    setup.width = 1e12;
    EXPECT_EQ(field(canvasFromSetup(setup).width), INT32_MAX);
}

TEST(ObjectModel, EachEditRaisesExactlyTheFlagsOfItsStages)
{
    const struct {
        const char* name;
        std::function<void(VectorObject&)> edit;
        std::vector<Dirty> flags;
    } cases[] = {
        {"centre", [](VectorObject& o) { o.setCentre(5, 6); }, {}},
        {"rotation", [](VectorObject& o) { o.setRotation(30); }, {}},
        {"hidden", [](VectorObject& o) { o.setHidden(true); }, {}},
        {"locked", [](VectorObject& o) { o.setLocked(true); }, {}},
        {"scale", [](VectorObject& o) { o.setScale(2, 3); }, {Dirty::Size}},
        {"flips", [](VectorObject& o) { o.setFlips(true, false); }, {Dirty::Flip}},
        {"colour",
         [](VectorObject& o) { o.setColourAdjust(o.properties().colour); },
         {Dirty::Colour}},
        {"shadow", [](VectorObject& o) { o.setShadow(o.properties().shadow); }, {Dirty::Shadow}},
        {"fill", [](VectorObject& o) { o.setFill(o.properties().fill); }, {Dirty::Fill}},
        {"filters",
         [](VectorObject& o) { o.changeFilters().findOrAdd(FilterType::Invert); },
         {Dirty::Filters}},
        {"text",
         [](VectorObject& o) { ASSERT_TRUE(o.setText(QStringLiteral("B"))); },
         {Dirty::Outline}},
        {"font", [](VectorObject& o) { o.setFont(o.data().font); }, {Dirty::Outline}},
        {"spacing", [](VectorObject& o) { o.setCharSpacing(4); }, {Dirty::Outline}},
        {"char rotation", [](VectorObject& o) { o.setCharRotation(10); }, {Dirty::Outline}},
        {"outline pen",
         [](VectorObject& o) { o.setOutlinePen(true, kOpaqueRed, 2); },
         {Dirty::Outline}},
        {"3D", [](VectorObject& o) { o.setSettings3D(o.settings3D()); }, {Dirty::Outline}},
        {"text mode", [](VectorObject& o) { o.setTextMode(TextMode::Wavy); }, {Dirty::Warp}},
        {"warp", [](VectorObject& o) { o.setWarp(o.data().warp); }, {Dirty::Warp}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VectorObject object;
        object.dirty().clearAll();
        c.edit(object);
        DirtyFlags expected;
        expected.clearAll();
        for (Dirty flag : c.flags)
            expected.set(flag);
        for (std::size_t i = 0; i <= std::size_t(Dirty::Shadow); ++i)
            EXPECT_EQ(object.dirty().test(Dirty(i)), expected.test(Dirty(i))) << "flag " << i;
        EXPECT_EQ(object.needsUpdate(), !c.flags.empty());
    }
}

TEST(ObjectModel, FilterTableAgreesWithTheRecordSizes)
{
    for (const FilterTypeInfo& info : kFilterTypes) {
        SCOPED_TRACE(info.name);
        EXPECT_EQ(builtinFilterSize(std::int32_t(info.type)), info.recordSize);
        FilterList list;
        const FilterItem* added = list.findOrAdd(info.type);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->size(), info.recordSize);
    }
    EXPECT_FALSE(builtinFilterSize(0));
    EXPECT_FALSE(builtinFilterSize(17));
    EXPECT_FALSE(builtinFilterSize(kPluginFilterType));

    // The effects reset takes exactly the panel's six check-box effects.
    VectorObject object;
    for (const FilterTypeInfo& info : kFilterTypes)
        object.filters().findOrAdd(info.type);
    object.removeEffectFilters();
    for (const FilterType gone :
         {FilterType::HorizontalRelief, FilterType::Sharpen8, FilterType::Sharpen4,
          FilterType::DiagonalRelief, FilterType::Greyscale, FilterType::Invert})
        EXPECT_FALSE(object.filters().contains(gone));
    EXPECT_EQ(object.filters().count(), 10);
    EXPECT_TRUE(object.isEffectFiltersDefault());
}
