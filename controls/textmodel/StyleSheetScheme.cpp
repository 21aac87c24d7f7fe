// The style-sheet scheme that the editor carries for cascading style sheets.

#include "controls/textmodel/SyntaxScheme.h"

namespace {

void AddLine(TLineTokenList& list, const std::string& left, int32_t font = -1) {
    TLineToken* t = list.AddItem();
    t->LeftDelimiter = left;
    t->FontID = font;
}

TBlockToken* AddPair(TBlockTokenList& list, const std::string& left, const std::string& right, int32_t font) {
    TBlockToken* t = list.AddItem();
    t->LeftDelimiter = left;
    t->RightDelimiter = right;
    t->FontID = font;
    return t;
}

} // namespace

void TSyntaxScheme::FillStyleSheetScheme(TSyntaxScheme& scheme) {
    TSyntaxScheme s;
    s.Name = "Cascading Style Sheets, level 2";
    s.SyntaxVersion = 3;

    TSyntaxBlock* d = s.SyntaxBlocks.GetItem(0);
    d->UseMetaSymbol = true;
    d->MetaSymbol = '\\';
    d->UseMetaToWrapLines = true;
    d->FIText = 16;
    d->FIIdentifier = 8;
    d->UseComments = d->UseMultiLineComments = true;
    AddPair(d->MultiLineCommentDelimiters, "/*", "*/", 17);
    AddPair(d->MultiLineCommentDelimiters, "<!--", "-->", 9);
    d->UseStrings = d->UseSingleLineStrings = true;
    AddPair(d->SingleLineStringDelimiters, "\"", "\"", 10);
    d->UsePrefixedIdentifiers = true;
    AddLine(d->IdentPrefixes, "@");

    TSyntaxBlock* st = s.SyntaxBlocks.AddItem();
    st->Name = "Style";
    st->ID = 1;
    st->ParentID = 0;
    TDelimiters* del = st->BlockDelimiters.AddItem();
    del->LeftDelimiter = "{";
    del->RightDelimiter = "}";
    del->DelimitersArePartOfBlock = true;
    st->UseMetaSymbol = true;
    st->MetaSymbol = '\\';
    st->UseMetaToWrapLines = false;
    st->FIText = 0;
    st->FIIntNum = 1;
    st->FIFloatNum = 2;
    st->FIHexNum = 3;
    st->UseComments = st->UseMultiLineComments = true;
    AddPair(st->MultiLineCommentDelimiters, "/*", "*/", 4);
    AddPair(st->MultiLineCommentDelimiters, "<!--", "-->", 12)->UseToken = false;
    st->UseStrings = st->UseSingleLineStrings = true;
    AddPair(st->SingleLineStringDelimiters, "\"", "\"", 5);
    AddPair(st->SingleLineStringDelimiters, "'", "'", 6);
    st->UseNumbers = st->UsePrefixedNumbers = st->UseSuffixedNumbers = true;
    AddLine(st->NumPrefixes, "#");
    for (const char* suffix :
         {"%", "em", "ex", "px", "in", "cm", "mm", "pt", "pc", "deg", "grad", "rad", "ms", "s", "Hz", "kHz"})
        AddLine(st->NumSuffixes, suffix);
    st->OtherIdentChars.set(static_cast<unsigned char>('-'));
    st->UseKeywords = true;
    TKeywordSet* k = st->KeywordSets.AddItem();
    k->Name = "properties";
    k->FontID = 7;
    // Whole property names: a name is one word, hyphens and all, so it takes one colour.
    k->Keywords =
        "align-content,align-items,align-self,all,animation,animation-delay,animation-direction,"
        "animation-duration,animation-fill-mode,animation-iteration-count,animation-name,"
        "animation-play-state,animation-timing-function,appearance,azimuth,backface-visibility,"
        "background,background-attachment,background-blend-mode,background-clip,background-color,"
        "background-image,background-origin,background-position,background-position-x,"
        "background-position-y,background-repeat,background-size,behavior,border,border-bottom,"
        "border-bottom-color,border-bottom-left-radius,border-bottom-right-radius,border-bottom-style,"
        "border-bottom-width,border-collapse,border-color,border-image,border-left,border-left-color,"
        "border-left-style,border-left-width,border-radius,border-right,border-right-color,"
        "border-right-style,border-right-width,border-spacing,border-style,border-top,border-top-color,"
        "border-top-left-radius,border-top-right-radius,border-top-style,border-top-width,border-width,"
        "bottom,box-shadow,box-sizing,break-after,break-before,break-inside,caption-side,caret-color,"
        "clear,clip,clip-path,color,column-count,column-gap,column-rule,column-span,column-width,columns,"
        "content,counter-increment,counter-reset,cue,cue-after,cue-before,cursor,direction,display,"
        "elevation,empty-cells,filter,flex,flex-basis,flex-direction,flex-flow,flex-grow,flex-shrink,"
        "flex-wrap,float,font,font-display,font-family,font-feature-settings,font-kerning,font-size,"
        "font-size-adjust,font-stretch,font-style,font-variant,font-weight,gap,grid,grid-area,"
        "grid-auto-columns,grid-auto-flow,grid-auto-rows,grid-column,grid-column-end,grid-column-gap,"
        "grid-column-start,grid-gap,grid-row,grid-row-end,grid-row-gap,grid-row-start,grid-template,"
        "grid-template-areas,grid-template-columns,grid-template-rows,height,hyphens,ime-mode,inset,"
        "isolation,justify-content,justify-items,justify-self,layout-flow,layout-grid,layout-grid-char,"
        "layout-grid-line,layout-grid-mode,layout-grid-type,left,letter-spacing,line-break,line-height,"
        "list-style,list-style-image,list-style-position,list-style-type,margin,margin-bottom,"
        "margin-left,margin-right,margin-top,marker-offset,marks,max-height,max-width,min-height,"
        "min-width,mix-blend-mode,object-fit,object-position,opacity,order,orphans,outline,outline-color,"
        "outline-offset,outline-style,outline-width,overflow,overflow-wrap,overflow-x,overflow-y,padding,"
        "padding-bottom,padding-left,padding-right,padding-top,page,page-break-after,page-break-before,"
        "page-break-inside,pause,pause-after,pause-before,perspective,perspective-origin,pitch,"
        "pitch-range,place-content,place-items,play-during,pointer-events,position,quotes,resize,"
        "richness,right,row-gap,scroll-behavior,scrollbar-3dlight-color,scrollbar-arrow-color,"
        "scrollbar-base-color,scrollbar-darkshadow-color,scrollbar-face-color,scrollbar-highlight-color,"
        "scrollbar-shadow-color,scrollbar-track-color,size,speak,speak-header,speak-numeral,"
        "speak-punctuation,speech-rate,src,stress,tab-size,table-layout,text-align,text-align-last,"
        "text-autospace,text-decoration,text-decoration-color,text-decoration-line,text-decoration-style,"
        "text-indent,text-justify,text-kashida-space,text-overflow,text-rendering,text-shadow,"
        "text-transform,text-underline-position,top,transform,transform-origin,transform-style,"
        "transition,transition-delay,transition-duration,transition-property,transition-timing-function,"
        "unicode-bidi,unicode-range,user-select,vertical-align,visibility,voice-family,volume,"
        "white-space,widows,width,will-change,word-break,word-spacing,word-wrap,writing-mode,z-index,"
        "zoom";

    const struct {
        int32_t id;
        TColor color;
        bool italic;
        int32_t block;
    } fonts[] = {{0, clBlack, false, 1},  {1, clGreen, false, 1},   {2, clGreen, false, 1},
                 {3, clGreen, false, 1},  {4, clGray, true, 1},     {5, clMaroon, false, 1},
                 {6, clMaroon, false, 1}, {7, clBlue, false, 1},    {8, clGreen, false, 0},
                 {9, clRed, false, 0},    {10, clMaroon, false, 0}, {12, clGray, true, 1},
                 {16, clBlack, false, 0}, {17, clGray, true, 0}};
    for (const auto& f : fonts) {
        TAttrItem* a = s.FontTable.AddItem();
        a->FontID = f.id;
        a->BlockID = f.block;
        a->Font.SetName("MS Sans Serif");
        a->Font.SetHeight(-13);
        a->Font.SetColor(f.color);
        if (f.italic)
            a->Font.SetStyle(fsItalic);
    }
    scheme.ClearContents();
    scheme.Assign(&s);
}
