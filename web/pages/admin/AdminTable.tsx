import type { ReactNode } from 'react';

/** A console table row's usual height, its bottom border included. */
export const ADMIN_ROW_HEIGHT = 56;

/** A console table in the task list's classes: the header cells, then an empty actions column. */
export function AdminTable({ headers, children }: { headers: string[]; children: ReactNode }) {
  return (
    <div className="glass tk-table">
      <div className="tk-tr tk-th tk-admin-row">
        {headers.map((header) => (
          <span key={header}>{header}</span>
        ))}
        <span />
      </div>
      {children}
    </div>
  );
}

/** What a console shows in place of an empty table. */
export function AdminEmpty({ children }: { children: ReactNode }) {
  return (
    <div className="glass tk-empty dim" style={{ borderRadius: 'var(--r-lg)' }}>
      {children}
    </div>
  );
}
