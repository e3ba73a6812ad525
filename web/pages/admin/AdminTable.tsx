import type { ReactNode } from 'react';
import { LoadFailedLine, STILL_LOADING_TEXT } from '../../kit/LoadFailedLine';
import { cutText } from '../../lib/cutText';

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

/**
 * What a console shows in place of an empty table: the loading text until the list first answers,
 * then `children`, with the failure line when the list could not be had.
 */
export function AdminEmpty({
  failed,
  loading,
  children,
}: {
  failed: boolean;
  loading: boolean;
  children: ReactNode;
}) {
  return (
    <div className="glass tk-empty dim" style={{ borderRadius: 'var(--r-lg)' }}>
      {loading ? STILL_LOADING_TEXT : children}
      <LoadFailedLine failed={failed} />
    </div>
  );
}

/** A table cell of one line: a longer text ends in an ellipsis, the whole of it in the tooltip. */
export function CutCell({ text, className = '' }: { text: string; className?: string }) {
  return (
    <span className={`cut ${className}`.trim()} title={text}>
      {cutText(text)}
    </span>
  );
}

/** The buttons of a row: disabled while the row's action runs, or for good when the row has no id. */
export function rowButtonState(id: string, busy: boolean, missingId: string) {
  return { disabled: !id || busy, title: id ? undefined : missingId };
}
