// The object model: collections and ownership, resource lookups, clones,
// page sizes, part names, glyph runs and the abbreviated path syntax.
#include <gtest/gtest.h>

#include <pthread.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <random>

#include "Platform/Xps/MarkupText.h"
#include "Platform/Xps/PathData.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "Platform/Xps/XpsTestSupport.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Platform::Xps;
using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Xps;

// Turns an expected refusal into a value to compare. It gives success when nothing is thrown, and
// lets exceptions other than XpsError through to fail the test.
HResult CodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const XpsError& error) {
        return error.Code();
    }
    return Codes::S_OK_;
}

// Makes a path without an owner whose Name serves to recognise it in a collection.
std::shared_ptr<Path> NamedPath(const std::string& name)
{
    auto path = Factory().CreatePath();
    path->SetAttribute("Name", name);
    return path;
}

// Makes a page of 200 by 100 that belongs to no package or document, so a test can fill it freely.
std::shared_ptr<Page> NewPage(const std::string& part = "/Documents/1/Pages/1.fpage")
{
    return Factory().CreatePage(Size{200, 100}, "en-US", PartUri::Parse(part));
}

// Lists the visuals in collection order; "?" stands for one without a Name.
std::vector<std::string> Names(const Collection<Visual>& visuals)
{
    std::vector<std::string> names;
    for (const auto& visual : visuals) {
        names.push_back(visual->GetAttribute("Name").value_or("?"));
    }
    return names;
}

TEST(XpsObjectModel, VisualCollectionsInsertRemoveAndEnforceOneOwner)
{
    auto page = NewPage();
    // This is the page's own collection, not a copy, so the page must outlive the reference.
    auto& visuals = page->GetVisuals();
    for (const char* name : {"a", "b", "c"}) {
        visuals.Append(NamedPath(name));
    }
    auto background = NamedPath("x");
    visuals.InsertAt(0, background);
    EXPECT_EQ(Names(visuals), (std::vector<std::string>{"x", "a", "b", "c"}));
    // The owner is the page that holds the collection, not the collection itself.
    EXPECT_EQ(background->Owner(), page.get());

    // Appending an owned object fails until it is removed.
    auto other = NewPage("/Documents/1/Pages/2.fpage");
    EXPECT_EQ(CodeOf([&] { other->GetVisuals().Append(background); }), Codes::XPS_E_ALREADY_OWNED);
    // With four visuals the valid positions are 0 to 3 for reading and 0 to 4 for inserting, so 4
    // and 5 are the first ones refused.
    EXPECT_EQ(CodeOf([&] { visuals.at(visuals.size()); }), Codes::E_BOUNDS_);
    EXPECT_EQ(CodeOf([&] { visuals.InsertAt(visuals.size() + 1, NamedPath("y")); }), Codes::E_BOUNDS_);

    // Keep only the last visual, as the top-canvas cleanup does.
    for (std::size_t n = visuals.size(); n > 1; --n) {
        // The others move down after each removal, so index 0 is right every time: four visuals
        // take three removals and leave c.
        visuals.RemoveAt(0);
    }
    EXPECT_EQ(Names(visuals), (std::vector<std::string>{"c"}));
    // Removal clears the owner. The test's own pointer keeps the path alive, and it can then go to
    // the other page.
    EXPECT_EQ(background->Owner(), nullptr);
    other->GetVisuals().Append(background);
    EXPECT_EQ(background->Owner(), other.get());

    // A canvas cannot be placed inside itself.
    auto canvas = Factory().CreateCanvas();
    auto inner = Factory().CreateCanvas();
    canvas->GetVisuals().Append(inner);
    // The outer canvas has no owner, so the refusal comes from the loop and not from the rule of
    // one owner.
    EXPECT_EQ(CodeOf([&] { inner->GetVisuals().Append(canvas); }), Codes::XPS_E_VISUAL_CIRCULAR_REF);
}

TEST(XpsObjectModel, LookupsResolveFromTheInnermostDictionaryAtTheObjectsPosition)
{
    Factory factory;
    auto page = NewPage();
    auto pageDictionary = factory.CreateDictionary();
    auto outerBrush = factory.CreateSolidColorBrush(Color::FromArgb(0xFFFF0000u));
    auto geometry = factory.CreateGeometry();
    // The last two numbers are the translation: m31 is 5, which the checks below use to recognise
    // this transform.
    auto transform = factory.CreateMatrixTransform(Matrix{2, 0, 0, 2, 5, 6});
    pageDictionary->Append("brush", outerBrush);
    pageDictionary->Append("shape", geometry);
    pageDictionary->Append("move", transform);
    page->SetDictionaryLocal(pageDictionary);
    auto canvas = factory.CreateCanvas();
    auto canvasDictionary = factory.CreateDictionary();
    auto innerBrush = factory.CreateSolidColorBrush(Color::FromArgb(0xFF00FF00u));
    // The same key stands in both dictionaries with different brushes, so the result shows which
    // one was searched first.
    canvasDictionary->Append("brush", innerBrush);
    canvas->SetDictionaryLocal(canvasDictionary);
    page->GetVisuals().Append(canvas);
    auto path = factory.CreatePath();

    // Not in a tree yet: nothing resolves.
    EXPECT_EQ(CodeOf([&] { path->SetFillBrushLookup("brush"); }), Codes::XPS_E_LOOKUP_NOT_FOUND);
    // The Try form reports a missing key with false where the plain setter throws.
    EXPECT_FALSE(path->TrySetFillBrushLookup("brush"));

    // The path has to be in the tree before the lookup is set, because the search starts at its
    // place and goes outwards through its owners.
    canvas->GetVisuals().Append(path);
    path->SetFillBrushLookup("brush");
    EXPECT_EQ(path->GetFillBrush(), innerBrush);  // the inner canvas's entry wins
    // A lookup fills no local value; only the resolving getter returns the brush.
    EXPECT_FALSE(path->GetFillBrushLocal());
    path->SetGeometryLookup("shape");
    // The canvas dictionary has no such key, so the search goes on to the page's.
    EXPECT_EQ(path->GetGeometry(), geometry);
    // The key exists but names a geometry, which is reported differently from a key that is
    // missing.
    EXPECT_EQ(CodeOf([&] { path->SetStrokeBrushLookup("shape"); }), Codes::XPS_E_INVALID_LOOKUP_TYPE);
    EXPECT_EQ(CodeOf([&] { path->SetClipGeometryLookup("nothing"); }), Codes::XPS_E_LOOKUP_NOT_FOUND);

    path->SetTransformLookup("move");
    EXPECT_FALSE(path->GetTransformLocal());
    EXPECT_EQ(path->GetTransform()->GetMatrix().m31, 5.0f);
    // A local value replaces the lookup.
    path->SetTransformLocal(factory.CreateMatrixTransform(Matrix{}));
    // A property holds either a lookup or a local value, so setting one drops the other.
    EXPECT_FALSE(path->GetTransformLookup());
    EXPECT_EQ(path->GetTransform()->GetMatrix().m31, 0.0f);

    // An entry sees only the entries before it.
    auto late = factory.CreatePath();
    pageDictionary->Append("late", late);
    EXPECT_TRUE(late->TrySetFillBrushLookup("brush"));
    // The new entry stands in the page dictionary, outside the canvas, so it gets the outer brush
    // although the canvas has its own under the same key.
    EXPECT_EQ(late->GetFillBrush(), outerBrush);
    auto early = std::static_pointer_cast<Object>(outerBrush);
    // The brush is the first entry and "move" comes after it, so the key is not visible from
    // there. This order also keeps entries from referring to each other in a circle.
    EXPECT_FALSE(std::static_pointer_cast<Brush>(early)->TrySetTransformLookup("move"));
}

TEST(XpsObjectModel, RemoteDictionaryKeysResolveWhereverTheDictionaryIsSet)
{
    auto package = Factory().CreatePackageFromFile(RealDataDir() / "xps" / "remote-resource-dictionary-image-tiles.xps");
    auto source = package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0)->GetPage();
    auto remote = source->GetDictionaryResource();
    ASSERT_TRUE(remote);
    auto page = NewPage();
    auto cell = Factory().CreateCanvas();
    // The source page still uses the same remote dictionary: as a resource it can be set in
    // several places at once.
    cell->SetDictionaryResource(remote);
    page->GetVisuals().Append(cell);
    auto path = Factory().CreatePath();
    cell->GetVisuals().Append(path);
    path->SetGeometryLookup("R2");
    // The lookup gives the dictionary's own object, not a copy of it.
    EXPECT_EQ(path->GetGeometry(), remote->GetDictionary()->Find("R2"));

    // Without the dictionary the key fails, and a clone of the resolved geometry is the fallback.
    auto elsewhere = Factory().CreatePath();
    // This path hangs directly on the page, beside the canvas, so its search never meets the
    // remote dictionary.
    page->GetVisuals().Append(elsewhere);
    EXPECT_EQ(CodeOf([&] { elsewhere->SetGeometryLookup("R2"); }), Codes::XPS_E_LOOKUP_NOT_FOUND);
    EXPECT_FALSE(elsewhere->TrySetGeometryLookup("R2"));
    // The clone gives the path a geometry of its own, while the original stays in the dictionary.
    elsewhere->SetGeometryLocal(path->GetGeometry()->Clone());
    EXPECT_EQ(elsewhere->GetGeometry()->GetFigures().size(), path->GetGeometry()->GetFigures().size());
}

// Plain attributes keep their order through every change: a value replaced
// by a longer or shorter one stays in its place, a removed one leaves the
// others whole, a name set again is not added twice; a copy holds them alike.
TEST(XpsObjectModel, PlainAttributesKeepTheirOrderAndValuesThroughReplacesAndRemovals)
{
    auto path = Factory().CreatePath();
    // Joins name and value pairs in stored order, so one string comparison covers order, values
    // and count.
    auto listed = [](const Object& object) {
        std::string text;
        for (const auto& [name, value] : object.Attributes()) {
            text += std::string(name) + "=" + std::string(value) + ";";
        }
        return text;
    };
    path->SetAttribute("Name", "first");
    path->SetAttribute("Opacity", "0.5");
    path->SetAttribute("StrokeThickness", "2");
    path->SetAttribute("FixedPage.NavigateUri", "http://example.org/");
    EXPECT_EQ(listed(*path), "Name=first;Opacity=0.5;StrokeThickness=2;FixedPage.NavigateUri=http://example.org/;");
    // The values change length in both directions: 0.5 grows to 0.25, first shrinks to nothing and
    // 2 grows to 12.5. Neighbouring values must come through unchanged.
    path->SetAttribute("Opacity", "0.25");  // longer
    path->SetAttribute("Name", "");         // shorter, empty
    path->SetAttribute("StrokeThickness", "12.5");
    EXPECT_EQ(listed(*path), "Name=;Opacity=0.25;StrokeThickness=12.5;FixedPage.NavigateUri=http://example.org/;");
    path->RemoveAttribute("Opacity");
    // Removing a name that is not there does nothing and throws nothing.
    path->RemoveAttribute("Absent");
    EXPECT_EQ(listed(*path), "Name=;StrokeThickness=12.5;FixedPage.NavigateUri=http://example.org/;");
    EXPECT_EQ(path->GetAttribute("StrokeThickness"), "12.5");
    // An attribute set to the empty string is still present, unlike a removed one, which gives no
    // value.
    EXPECT_EQ(path->GetAttribute("Name"), "");
    EXPECT_EQ(path->GetAttribute("Opacity"), std::nullopt);
    // A removed name that is set again goes to the end and does not return to its old place.
    path->SetAttribute("Opacity", "1");
    const auto copy = path->Clone();
    // The source changes after the copy was made, so a copy sharing its storage would show the new
    // name.
    path->SetAttribute("Name", "changed after the copy");
    EXPECT_EQ(listed(*copy), "Name=;StrokeThickness=12.5;FixedPage.NavigateUri=http://example.org/;Opacity=1;");
    EXPECT_EQ(copy->Attributes().size(), 4u);
}

TEST(XpsObjectModel, ClonesAreIndependentAndShareResourceParts)
{
    auto package = Factory().CreatePackageFromFile(RealDataDir() / "xps" / "openxps-flyer-a4.oxps");
    auto page = package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0)->GetPage();
    auto copy = page->Clone();
    EXPECT_EQ(copy->Owner(), nullptr);
    EXPECT_EQ(copy->GetPartName(), page->GetPartName());
    ASSERT_EQ(copy->GetVisuals().size(), page->GetVisuals().size());

    // Pairs of (source, copy) objects in the same order.
    std::vector<std::pair<const Object*, const Object*>> pairs;
    // Walks both trees in step, parent before children, and notes each pair. It is a std::function
    // because a lambda cannot call itself by name. A failed ASSERT leaves only the current call,
    // so the walk may go on with other branches.
    std::function<void(const Object&, const Object&)> walk = [&](const Object& a, const Object& b) {
        pairs.emplace_back(&a, &b);
        ASSERT_EQ(a.Type(), b.Type());
        ASSERT_EQ(a.Slots().size(), b.Slots().size());
        for (std::size_t i = 0; i < a.Slots().size(); ++i) {
            // Only local values are followed; a property that is empty or set by a lookup has no
            // object of its own here.
            if (a.Slots()[i].local) {
                walk(*a.Slots()[i].local, *b.Slots()[i].local);
            }
        }
        // Slots do not cover a canvas's children, so these are walked separately, paired by
        // position.
        if (a.Type() == ObjectType::Canvas) {
            const auto& ca = static_cast<const Canvas&>(a).GetVisuals();
            const auto& cb = static_cast<const Canvas&>(b).GetVisuals();
            ASSERT_EQ(ca.size(), cb.size());
            for (std::size_t i = 0; i < ca.size(); ++i) {
                walk(*ca.at(i), *cb.at(i));
            }
        }
    };
    for (std::size_t i = 0; i < page->GetVisuals().size(); ++i) {
        walk(*page->GetVisuals().at(i), *copy->GetVisuals().at(i));
    }
    std::size_t fonts = 0, images = 0;
    for (const auto& [a, b] : pairs) {
        // Every object of the copy must be a new one, while the font and image resources compared
        // below must be the very same pointers.
        EXPECT_NE(a, b);
        if (a->Type() == ObjectType::Glyphs) {
            EXPECT_EQ(static_cast<const Glyphs*>(a)->GetFontResource(), static_cast<const Glyphs*>(b)->GetFontResource());
            ++fonts;
        }
        if (a->Type() == ObjectType::ImageBrush) {
            EXPECT_EQ(static_cast<const ImageBrush*>(a)->GetImageResource(), static_cast<const ImageBrush*>(b)->GetImageResource());
            ++images;
        }
    }
    // The flyer must contain both kinds, or the sharing checks above would never have run.
    EXPECT_GT(fonts, 0u);
    EXPECT_GT(images, 0u);

    // Editing the copy leaves the source alone.
    auto sourceVisual = page->GetVisuals().at(0);
    auto copiedVisual = copy->GetVisuals().at(0);
    // A visual without a transform counts as scale 1, so the comparison after the edit works in
    // both cases.
    auto before = sourceVisual->GetTransform() ? sourceVisual->GetTransform()->GetMatrix().m11 : 1.0f;
    copiedVisual->SetTransformLocal(Factory().CreateMatrixTransform(Matrix{3, 0, 0, 3, 0, 0}));
    copiedVisual->SetOpacity(0.5f);
    copy->GetVisuals().RemoveAt(copy->GetVisuals().size() - 1);
    EXPECT_EQ(sourceVisual->GetTransform() ? sourceVisual->GetTransform()->GetMatrix().m11 : 1.0f, before);
    EXPECT_EQ(sourceVisual->GetOpacity(), 1.0f);
    // One visual was removed from the copy, so the source must now have exactly one more.
    EXPECT_EQ(page->GetVisuals().size(), copy->GetVisuals().size() + 1);
}

// The N-up move: every visual of a page whose dictionary is local is cloned
// into a canvas of a new page without that dictionary. Lookups travel with the
// objects they stood for, so the written page still renders like the source.
TEST(XpsObjectModel, VisualsClonedOntoAnotherPageKeepWhatTheirLookupsStoodFor)
{
    TemporaryFolder folder;
    auto input = RealDataDir() / "xps" / "wpf-cocoa-article-landscape-4p.xps";
    Factory factory;
    auto package = factory.CreatePackageFromFile(input);
    auto source = package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0)->GetPage();
    // The test means something only if the source page keeps its dictionary inside the page.
    ASSERT_TRUE(source->GetDictionaryLocal());
    auto target = factory.CreatePage(source->GetPageDimensions(), "en-US", PartUri::Parse("/Documents/1/Pages/1.fpage"));
    auto cell = factory.CreateCanvas();
    target->GetVisuals().Append(cell);
    for (const auto& visual : source->GetVisuals()) {
        // Cloning leaves the source collection alone, so it can be walked while the copies are
        // added to the canvas.
        cell->GetVisuals().Append(visual->CloneVisual());
    }
    auto output = folder / "moved.xps";
    {
        auto writer = factory.CreatePackageWriter(std::make_shared<FileSink>(output), WriterOptions{});
        // A page needs an open document before it, and Close has to come before the file is read
        // back below.
        writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
        writer->AddPage(*target);
        writer->Close();
    }
    auto written = factory.CreatePackageFromFile(output);
    auto page = written->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0)->GetPage();
    // The written page has no dictionary at all, so nothing it shows can still depend on a key.
    EXPECT_FALSE(page->GetDictionary());
    auto difference = CompareRenderings(RenderWithGxps(input, 0, 0), RenderWithGxps(output, 0, 0));
    // A filled result describes how the two renderings differ; an empty one means they match.
    EXPECT_FALSE(difference) << *difference;
}

// Runs `action` on a thread with a small stack of a fixed size, so that work
// whose stack grows with its input fails the same way wherever the test runs.
void RunOnSmallStack(const std::function<void()>& action)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // 512 shifted left by 10 is 524288 bytes.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 512u << 10), 0);
    // The lambda captures nothing, so it converts to the plain function pointer that
    // pthread_create takes. The action travels as the argument.
    auto body = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    pthread_t thread;
    // The const is cast away only because the argument type is void*; the thread reads the action
    // as const again. Passing its address is valid because the join below waits until the thread
    // has finished.
    int started = pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&action));
    pthread_attr_destroy(&attributes);
    // If no thread was started this returns before the join, which needs a valid thread.
    ASSERT_EQ(started, 0);
    pthread_join(thread, nullptr);
}

// Each resource of the page dictionary uses the one before it: a path filled
// with the previous brush, a visual brush showing that path. A clone keeps what
// every lookup stood for, so its resources hold each other in one long chain;
// copying and dropping the clone must not take stack space per link.
TEST(XpsObjectModel, ClonesOfLongLookupChainsAreCopiedAndDroppedWithoutDeepRecursion)
{
    constexpr int kLinks = 5'000;
    // The first brush refers to nothing and ends the chain.
    std::string entries = "<SolidColorBrush x:Key=\"b0\" Color=\"#FF0000\"/>";
    for (int n = 1; n <= kLinks; ++n) {
        std::string link = std::to_string(n);
        // Link 1 adds path p1 filled with b0 and brush b1 showing p1. The path must come before
        // its brush, since an entry sees only those before it.
        entries += "<Path x:Key=\"p" + link + "\" Fill=\"{StaticResource b" + std::to_string(n - 1) +
                   "}\"/><VisualBrush x:Key=\"b" + link + "\" Visual=\"{StaticResource p" + link + "}\"/>";
    }
    std::string bytes = MinimalPackage("<FixedPage.Resources><ResourceDictionary>" + entries +
                                       "</ResourceDictionary></FixedPage.Resources><Path Data=\"M 0,0 L 9,9\" "
                                       "Fill=\"{StaticResource b" + std::to_string(kLinks) + "}\"/>")
                            .Build();
    // The reader refuses chains this long by default; the object model must
    // still cope with one read under wider limits.
    ReadLimits limits;
    // From the last brush down to b0 there are two steps per link, 10000 in all, and the page's
    // own path adds one more: 10001.
    limits.maxLookupDepth = 2 * kLinks + 1;
    auto package = Factory().CreatePackageFromSource(MemorySource(MakeBytes(bytes.data(), bytes.size())), limits);
    auto page = package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0)->GetPage();
    // The package was read on the normal stack; only cloning, looking up and dropping the clone
    // run on the small one.
    RunOnSmallStack([&] {
        auto copy = page->Clone();
        auto fill = copy->GetVisuals().at(0)->GetSlotResolved(Slot::Fill);
        ASSERT_TRUE(fill);
        // The clone's path resolves to the brush in the clone's own dictionary, so the lookup was
        // rebuilt inside the copy.
        EXPECT_EQ(fill, copy->GetDictionary()->Find("b" + std::to_string(kLinks)));
        // The brush outlives the page for a moment because fill still holds it. Dropping fill
        // afterwards lets go of the chain it reaches, still on the small stack.
        copy.reset();
        fill.reset();
    });
}

TEST(XpsObjectModel, PageSizesLanguagesAndPartNames)
{
    auto page = NewPage();
    // The box spans 10 to 190 across and 10 to 90 down. It fits 300 by 150 and is kept, but
    // reaches past a width of 100 and is removed.
    page->SetAttribute("ContentBox", "10,10,180,80");
    page->SetPageDimensions(Size{300, 150});
    EXPECT_TRUE(page->GetAttribute("ContentBox"));
    page->SetPageDimensions(Size{100, 150});  // the box no longer fits
    EXPECT_FALSE(page->GetAttribute("ContentBox"));
    EXPECT_EQ(CodeOf([&] { page->SetPageDimensions(Size{0.5f, 100}); }), Codes::XPS_E_INVALID_PAGE_SIZE);
    EXPECT_EQ(CodeOf([&] { NewPage()->SetLanguage("en_US!"); }), Codes::XPS_E_INVALID_LANGUAGE);
    EXPECT_EQ(Factory().CreatePage(Size{10, 10}, "und", PartUri::Parse("/p.fpage"))->GetLanguage(), "und");
    // An empty language is stored as none, whereas "und" is kept as a value.
    EXPECT_FALSE(Factory().CreatePage(Size{10, 10}, "", PartUri::Parse("/p.fpage"))->GetLanguage());

    PartUri font = PartUri::Parse("/Resources/Fonts/KVX-Font-DejaVu Sans-HF.odttf");
    // A space in a part name is stored as %20, so the plain and the escaped spelling name the same
    // part. Equality ignores case as well.
    EXPECT_EQ(font.Str(), "/Resources/Fonts/KVX-Font-DejaVu%20Sans-HF.odttf");
    EXPECT_EQ(font, PartUri::Parse("/resources/fonts/kvx-font-dejavu%20sans-hf.ODTTF"));
    PartUri pageName = PartUri::Parse("/Documents/1/Pages/Poster-3-1.fpage");
    // The page lies three folders deep, so the relative name climbs three levels first. Resolve is
    // the way back and must give the same part.
    EXPECT_EQ(font.RelativeFrom(pageName), "../../../Resources/Fonts/KVX-Font-DejaVu%20Sans-HF.odttf");
    EXPECT_EQ(pageName.Resolve(font.RelativeFrom(pageName)), font);
    EXPECT_EQ(PartUri::FromFileName("/home/user/pictures/logo one.png").Str(), "/logo%20one.png");
    // A file name is not a URI: its "%" is a character of the name.
    EXPECT_EQ(PartUri::FromFileName("/home/user/pictures/50%.png").Str(), "/50%25.png");
    // The name already contains %20 as ordinary characters, so only its percent sign is escaped,
    // to %25, giving a%2520b.
    EXPECT_EQ(PartUri::FromFileName("/home/user/pictures/a%20b.png").Str(), "/a%2520b.png");
    // In turn: no leading slash, a dot segment, an empty segment, a trailing slash, and a slash
    // hidden in an escape.
    for (const char* bad : {"relative/name", "/a/../b", "/a//b", "/a/", "/a%2Fb"}) {
        EXPECT_EQ(CodeOf([&] { PartUri::Parse(bad); }), Codes::OPC_E_NONCONFORMING_URI) << bad;
    }
}

// A picture whose resolution is unknown (0 dpi) gives an infinite viewbox; the
// brush refuses it instead of writing "inf" into the page.
TEST(XpsObjectModel, ImageBrushRefusesViewboxesAndViewportsThatMarkupCannotHold)
{
    Factory factory;
    auto image = factory.CreateImageResource(MakeBytes("png", 3), ImageType::Png, PartUri::Parse("/logo.png"));
    // A float division by zero gives infinity here: 384 / 0.
    const float infinite = 4.0f * 96 / 0.0f;
    struct Case
    {
        const char* name;
        Rect viewbox;
        Rect viewport;
        HResult expected;
    };
    // A width and height of zero are accepted. Values that are not finite have their own code, and
    // a finite negative size counts as an invalid argument.
    const Case cases[] = {
        {"plain", Rect{0, 0, 40, 20}, Rect{10, 10, 80, 40}, Codes::S_OK_},
        {"empty picture", Rect{0, 0, 0, 0}, Rect{10, 10, 0, 0}, Codes::S_OK_},
        {"infinite viewbox", Rect{0, 0, infinite, 20}, Rect{10, 10, 80, 40}, Codes::XPS_E_INVALID_FLOAT},
        {"not-a-number viewport", Rect{0, 0, 40, 20}, Rect{10, std::nanf(""), 80, 40}, Codes::XPS_E_INVALID_FLOAT},
        {"negative viewport", Rect{0, 0, 40, 20}, Rect{10, 10, -80, 40}, Codes::E_INVALIDARG_},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeOf([&] { factory.CreateImageBrush(image, c.viewbox, c.viewport); }), c.expected) << c.name;
    }
    auto brush = factory.CreateImageBrush(image, Rect{0, 0, 40, 20}, Rect{10, 10, 80, 40});
    EXPECT_EQ(CodeOf([&] { brush->SetViewbox(Rect{0, 0, infinite, infinite}); }), Codes::XPS_E_INVALID_FLOAT);
    // The refused setter must leave the earlier viewbox in place.
    EXPECT_EQ(brush->GetViewbox().width, 40);
}

TEST(XpsObjectModel, GlyphsEditorWritesIndicesAndChecksMappings)
{
    Factory factory;
    auto font = factory.CreateFontResource(MakeBytes("font", 4), FontEmbedding::Normal, PartUri::Parse("/f.ttf"));
    auto glyphs = factory.CreateGlyphs(font);
    auto editor = glyphs->GetGlyphsEditor();
    // This character takes two UTF-16 units, which is why the mapping below covers a length of 2
    // for one glyph.
    editor.SetUnicodeString(u"\U0001F600");
    editor.SetGlyphIndices({GlyphIndex{5857, -1.0f}});
    editor.SetGlyphMappings({GlyphMapping{0, 0, 2, 1}});
    // The editor collects its values, and the checks read the glyphs' attributes only after this
    // call.
    editor.ApplyEdits();
    // The mapping is written as (2:1) before the glyph index, and the advance of -1 means none is
    // given, so nothing follows.
    EXPECT_EQ(glyphs->GetIndices(), "(2:1)5857");
    EXPECT_EQ(glyphs->GetUnicodeString(), "\xF0\x9F\x98\x80");

    auto plain = factory.CreateGlyphs(font)->GetGlyphsEditor();
    plain.SetUnicodeString(u"ab");
    plain.SetGlyphIndices({GlyphIndex{10, 50.5f}, GlyphIndex{-1, -1.0f, 1, 2}});
    auto target = factory.CreateGlyphs(font);
    auto edit = target->GetGlyphsEditor();
    edit.SetUnicodeString(u"ab");
    // An index or advance of -1 is left out but its comma stays when later fields follow. The
    // second glyph has only offsets 1 and 2, hence ",,1,2" after the semicolon.
    edit.SetGlyphIndices({GlyphIndex{10, 50.5f}, GlyphIndex{-1, -1.0f, 1, 2}});
    edit.ApplyEdits();
    EXPECT_EQ(target->GetIndices(), "10,50.5;,,1,2");

    auto beyond = factory.CreateGlyphs(font)->GetGlyphsEditor();
    beyond.SetUnicodeString(u"a");
    beyond.SetGlyphIndices({GlyphIndex{3}});
    // The mapping claims two units, but the string has one.
    beyond.SetGlyphMappings({GlyphMapping{0, 0, 2, 1}});
    EXPECT_EQ(CodeOf([&] { beyond.ApplyEdits(); }), Codes::XPS_E_MAPPING_OUTSIDE_STRING);
    auto lone = factory.CreateGlyphs(font)->GetGlyphsEditor();
    // The string ends in the first half of a surrogate pair. The setter is called outside CodeOf,
    // so the refusal has to come from applying the edits.
    lone.SetUnicodeString(u"a\xD83D");
    EXPECT_EQ(CodeOf([&] { lone.ApplyEdits(); }), Codes::E_INVALIDARG_);
}

TEST(XpsObjectModel, PageReferenceCloneParsesItsOwnCopyOnFirstUse)
{
    TemporaryFolder folder;
    GeneratePackage(std::make_shared<FileSink>(folder / "two.xps"), 2);
    auto package = Factory().CreatePackageFromFile(folder / "two.xps");
    auto reference = package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0);
    // Cloning a reference whose page was not read yet parses nothing, for either of them.
    auto clone = reference->Clone();
    EXPECT_FALSE(reference->HasPageLoaded());
    EXPECT_FALSE(clone->HasPageLoaded());
    EXPECT_EQ(clone->GetPagePartName(), reference->GetPagePartName());
    auto copiedPage = clone->GetPage();
    EXPECT_TRUE(clone->HasPageLoaded());
    EXPECT_FALSE(reference->HasPageLoaded());
    // The count is taken before the removal and is what an untouched page must still have.
    std::size_t count = copiedPage->GetVisuals().size();
    copiedPage->GetVisuals().RemoveAt(0);
    // The original reference parses the page here for itself, so the visual removed from the
    // clone's page is still present.
    EXPECT_EQ(reference->GetPage()->GetVisuals().size(), count);
    // A loaded page is copied at once.
    auto second = reference->Clone();
    // The visual is removed after the second clone was made, so the clone must still have all of
    // them.
    reference->GetPage()->GetVisuals().RemoveAt(0);
    EXPECT_EQ(second->GetPage()->GetVisuals().size(), count);
}

TEST(XpsObjectModel, AbbreviatedPathSyntaxReadsEveryCommand)
{
    struct Case
    {
        const char* text;
        FillRule rule;
        // One entry per figure. The closing Z is not counted as a segment but shows in closed.
        std::vector<std::size_t> segmentsPerFigure;
        std::vector<bool> closed;
        Point lastPoint;  // end point of the last segment
    };
    // Lower-case commands are relative to the current point: "q 5,-5 10,0" from (10,0) ends at
    // (20,0). H and V keep the other coordinate, so "H 5 V 5 h -5" passes (5,0) and (5,5) and ends
    // at (0,5). Drawing on after Z starts a new figure without an M.
    const Case cases[] = {
        {"M 0,0 L 10,0 10,10 Z", FillRule::EvenOdd, {2}, {true}, {10, 10}},
        {"F1 M0 0 H 5 V 5 h -5 z", FillRule::NonZero, {3}, {true}, {0, 5}},
        {"m 1,1 l 2,0 0,2 M 10,10 C 11,11 12,12 13,13 S 15,15 16,16", FillRule::EvenOdd, {2, 2}, {false, false}, {16, 16}},
        {"M 0,0 Q 5,5 10,0 q 5,-5 10,0", FillRule::EvenOdd, {2}, {false}, {20, 0}},
        {"M 0,0 A 5,5 0 1 1 10,0 a 5 5 0 0 0 10 0", FillRule::EvenOdd, {2}, {false}, {20, 0}},
        {"M 0,0 L 1,1 Z L 2,2", FillRule::EvenOdd, {1, 1}, {true, false}, {2, 2}},
        {"M-1.5e1,.5L+3,-2", FillRule::EvenOdd, {1}, {false}, {3, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto geometry = Markup::ParseAbbreviatedGeometry(c.text);
        ASSERT_TRUE(geometry);
        EXPECT_EQ(geometry->GetFillRule(), c.rule);
        ASSERT_EQ(geometry->GetFigures().size(), c.segmentsPerFigure.size());
        for (std::size_t f = 0; f < c.segmentsPerFigure.size(); ++f) {
            EXPECT_EQ(geometry->GetFigures().at(f)->GetSegmentCount(), c.segmentsPerFigure[f]);
            EXPECT_EQ(geometry->GetFigures().at(f)->GetIsClosed(), c.closed[f]);
        }
        const auto& last = geometry->GetFigures().at(c.segmentsPerFigure.size() - 1);
        const auto& data = last->GetSegmentData();
        SegmentType type = last->GetSegmentTypes().back();
        std::size_t count = SegmentDataCount(type);
        // The segment values lie in one flat list, so those of the last segment are its final
        // count entries.
        std::size_t end = data.size() - count;
        // The end point comes after the control points: at offset 4 of a cubic segment's values
        // and at 2 of a quadratic one's. The other kinds start with it. For "C 11,11 12,12 13,13"
        // offset 4 is the third pair.
        float x = type == SegmentType::Bezier ? data[end + 4] : type == SegmentType::QuadraticBezier ? data[end + 2] : data[end];
        float y = type == SegmentType::Bezier ? data[end + 5] : type == SegmentType::QuadraticBezier ? data[end + 3] : data[end + 1];
        EXPECT_FLOAT_EQ(x, c.lastPoint.x);
        EXPECT_FLOAT_EQ(y, c.lastPoint.y);
        // Written and read again, the figures are the same.
        auto again = Markup::ParseAbbreviatedGeometry(*Markup::FormatAbbreviatedFigures(*geometry, true));
        ASSERT_TRUE(again);
        ASSERT_EQ(again->GetFigures().size(), geometry->GetFigures().size());
        for (std::size_t f = 0; f < geometry->GetFigures().size(); ++f) {
            EXPECT_EQ(again->GetFigures().at(f)->GetSegmentData(), geometry->GetFigures().at(f)->GetSegmentData());
            EXPECT_EQ(again->GetFigures().at(f)->GetSegmentTypes(), geometry->GetFigures().at(f)->GetSegmentTypes());
        }
    }
    // In turn: a coordinate without its partner, an unknown command, a fill rule after the
    // figures, and an arc flag other than 0 or 1.
    for (const char* bad : {"M 0,0 L 1", "X 1,1", "M 0,0 L 1,1 F1", "M 0,0 A 1,1 0 2 1"}) {
        EXPECT_FALSE(Markup::ParseAbbreviatedGeometry(bad)) << bad;
    }
}

// Every number of the markup reads to the float from_chars makes of it, short
// plain decimals (read on their own path) and all other forms alike.
TEST(XpsObjectModel, NumbersReadToTheNearestFloat)
{
    // The yardstick for the parser. from_chars takes no leading plus sign, so one is removed
    // first.
    auto reference = [](std::string_view text) -> std::optional<float> {
        if (!text.empty() && text.front() == '+') {
            text.remove_prefix(1);
        }
        float value = 0;
        auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up: "12a" gives 12 but stops at the letter and counts as no
        // number. A value out of range, such as 1e40, is refused through the error code.
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
            return std::nullopt;
        }
        return value;
    };
    // 16777216 is 2 to the 24th, where floats stop holding every integer: 16777217 has to round to
    // it. The list also holds texts with no digits before or after the point, and some that are no
    // numbers.
    std::vector<std::string> texts = {"0",         "-0",         "+7",          "5.",          ".5",
                                      "-.5",       "0.1",        "123.456",     "16777215",    "16777216",
                                      "16777217",  "1.0000001",  "0.0000000001", "0.00000000001", "9999999.9",
                                      "-2.5",      "3e2",        "1.5E-3",      "00012.50",    "",
                                      ".",         "-",          "1.2.3",       "12a",         "1e40"};
    std::mt19937 random(7);
    for (int i = 0; i < 20'000; ++i) {
        std::string digits = std::to_string(random() % 100'000'000);
        // The point may stand anywhere from before the first digit to after the last: 12345 with 2
        // gives 12.345.
        std::size_t dot = random() % (digits.size() + 1);
        texts.push_back((i % 3 == 0 ? "-" : "") + digits.substr(0, dot) + "." + digits.substr(dot));
    }
    for (const auto& text : texts) {
        auto expected = reference(text);
        auto read = Markup::ParseFloat(text);
        // A text whose reference value is missing or not finite must be refused.
        ASSERT_EQ(read.has_value(), expected.has_value() && std::isfinite(*expected)) << text;
        if (read) {
            // Comparing the bits also tells -0 from 0, which an ordinary comparison treats as
            // equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*read), std::bit_cast<std::uint32_t>(*expected)) << text;
        }
    }
}

}  // namespace
