import type { CSSProperties } from 'react';

// The demand pages draw their panels with the kit's "glass" class and these inline measures.
export const panelStyle: CSSProperties = { padding: 18, borderRadius: 'var(--r-lg)', marginBottom: 16 };
