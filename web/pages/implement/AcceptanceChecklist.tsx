import { uniqueKeys } from '../../lib/rowKeys';
import { dimStyle, headingStyle } from './widgetStyles';

interface AcceptanceChecklistProps {
  items: string[];
  /** Human marks by position; only an exact true accepts an item. */
  reviewed: boolean[];
}

export function AcceptanceChecklist({ items, reviewed }: AcceptanceChecklistProps) {
  if (items.length === 0) return null;
  const keys = uniqueKeys(items);
  return (
    <div data-testid="acceptance-checklist">
      <div style={headingStyle}>
        验收判据 <span style={dimStyle}>（待人工判定，系统不自动验收）</span>
      </div>
      <ul style={{ margin: 0, paddingLeft: 18, fontSize: 13 }}>
        {items.map((item, index) =>
          reviewed[index] === true ? (
            <li key={keys[index]} data-status="accepted" style={{ color: 'var(--success)' }}>
              ✓ {item}
            </li>
          ) : (
            <li key={keys[index]} data-status="pending" style={{ color: 'var(--text-3)' }}>
              ○ {item}
              <span style={dimStyle}>（待判）</span>
            </li>
          ),
        )}
      </ul>
    </div>
  );
}
