import type { CSSProperties } from 'react';

// The consoles draw their panels with the kit's "glass" class and these inline measures.
export const panelStyle: CSSProperties = { padding: 18, borderRadius: 'var(--r-lg)', marginBottom: 16 };
export const panelTitleStyle: CSSProperties = { margin: '0 0 12px', fontSize: 15 };
export const codeStyle: CSSProperties = { fontFamily: 'var(--font-mono)', fontSize: 13 };
