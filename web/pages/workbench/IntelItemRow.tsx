import type { IntelItem } from '../../api/externalIntel';
import { Icons } from '../../frame/Icons';
import { cutText } from '../../lib/cutText';
import { intelReasonText } from './intelTexts';
import { nameText } from './shortTexts';

interface IntelItemRowProps {
  item: IntelItem;
  cited: boolean;
  onCite: () => void;
  onIgnore: () => void;
}

/** Enough of an excerpt to judge it (a citation takes its first 120 characters) above the buttons. */
const EXCERPT_SHOWN = 300;

/** The badge and the size stay whole; only the address gives way in a narrow line. */
const KEEP_WHOLE = { flexShrink: 0 } as const;

/** One fetched source: a candidate excerpt to cite, or the reason it was not taken. */
export function IntelItemRow({ item, cited, onCite, onIgnore }: IntelItemRowProps) {
  const citable = item.trusted && Boolean(item.excerpt);
  const reason = item.reason ? intelReasonText(item.reason) || '不予采纳' : '';
  return (
    <div className="intel-item" data-testid="intel-item">
      <div className="intel-meta">
        <span className={item.trusted ? 'badge' : 'badge badge-warn'} style={KEEP_WHOLE}>
          {item.trusted ? '待确认' : '已拦截'}
        </span>
        <span title={item.url}>{nameText(item.url)}</span>
        <span style={KEEP_WHOLE}>{item.bytes}B</span>
      </div>
      {citable ? (
        <div className="intel-excerpt wrap-any">&quot;{cutText(item.excerpt, EXCERPT_SHOWN)}&quot;</div>
      ) : (
        <div className="intel-warn">
          <Icons.Alert size={13} /> {reason}
        </div>
      )}
      <div className="intel-actions">
        {citable && (
          <button type="button" className="btn btn-primary btn-sm" disabled={cited} onClick={onCite}>
            {cited ? '已引用' : '引用进需求方案'}
          </button>
        )}
        <button type="button" className="btn btn-ghost btn-sm" onClick={onIgnore}>
          忽略
        </button>
      </div>
    </div>
  );
}
