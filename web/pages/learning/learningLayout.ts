import type { CSSProperties } from 'react';

// A panel in one of the pages' column grids may shrink below its content's width, so that a long
// name cuts with an ellipsis instead of widening its column past the page.
export const GRID_CELL: CSSProperties = { minWidth: 0 };
