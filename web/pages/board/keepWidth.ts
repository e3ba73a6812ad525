import type { CSSProperties } from 'react';

/**
 * For a short label in a row beside a platform text that is cut to the row's width (a kind, a time,
 * a heading): the label keeps its own width and the long text gives way, instead of both shrinking
 * until the label breaks into a column of single characters.
 */
export const KEEP_WIDTH: CSSProperties = { flex: 'none' };
