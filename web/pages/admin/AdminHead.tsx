import { memo } from 'react';
import { cutText } from '../../lib/cutText';
import { panelStyle } from './adminStyles';

/** A console's title, dim line and, while there is one, its notice; drawn again when these change. */
export const AdminHead = memo(function AdminHead({
  title,
  subtitle,
  message,
}: {
  title: string;
  subtitle: string;
  message: string;
}) {
  return (
    <>
      <h2 style={{ margin: '0 0 4px' }}>{title}</h2>
      <p className="dim" style={{ margin: '0 0 16px' }}>
        {subtitle}
      </p>
      {message && (
        <div
          className="glass wrap-any"
          role="status"
          style={{ ...panelStyle, padding: '10px 14px', fontSize: 13 }}
        >
          {cutText(message)}
        </div>
      )}
    </>
  );
});
