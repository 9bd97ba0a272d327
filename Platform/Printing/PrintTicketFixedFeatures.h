#pragma once

// The features that tickets and capabilities offer as named properties:
// X(property name, namespace URI constant, keyword). Expanded by the classes
// that declare or define one accessor per feature, so the list stands once.
#define LUMETRA_PRINT_TICKET_FIXED_FEATURES(X)                     \
    X(DocumentBindingFeature, PskUri, "DocumentBinding")           \
    X(DocumentCollateFeature, PskUri, "DocumentCollate")           \
    X(DocumentDuplexFeature, PskUri, "DocumentDuplex")             \
    X(DocumentHolePunchFeature, PskUri, "DocumentHolePunch")       \
    X(DocumentInputBinFeature, PskUri, "DocumentInputBin")         \
    X(DocumentNUpFeature, PskUri, "DocumentNUp")                   \
    X(DocumentStapleFeature, PskUri, "DocumentStaple")             \
    X(JobPasscodeFeature, Psk11Uri, "JobPasscode")                 \
    X(PageBorderlessFeature, PskUri, "PageBorderless")             \
    X(PageMediaSizeFeature, PskUri, "PageMediaSize")               \
    X(PageMediaTypeFeature, PskUri, "PageMediaType")               \
    X(PageOrientationFeature, PskUri, "PageOrientation")           \
    X(PageOutputColorFeature, PskUri, "PageOutputColor")           \
    X(PageOutputQualityFeature, PskUri, "PageOutputQuality")       \
    X(PageResolutionFeature, PskUri, "PageResolution")

#define LUMETRA_DECLARE_FIXED_FEATURE(Property, Uri, Keyword) std::shared_ptr<PrintTicketFeature> Property();
