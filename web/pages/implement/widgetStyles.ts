import type { CSSProperties } from 'react';

// The inline measures the implementation page and its widgets share.
export const dimStyle: CSSProperties = { color: 'var(--text-3)' };
export const headingStyle: CSSProperties = { fontSize: 13, fontWeight: 600, margin: '10px 0 6px' };
export const cardStyle: CSSProperties = {
  padding: 18,
  borderRadius: 'var(--r-lg)',
  marginBottom: 16,
  background: 'var(--panel)',
  border: '1px solid var(--panel-border)',
  fontSize: 13,
};
export const dangerStyle: CSSProperties = { color: 'var(--danger)' };
export const successStyle: CSSProperties = { color: 'var(--success)' };
export const warnStyle: CSSProperties = { color: 'var(--warn)' };
